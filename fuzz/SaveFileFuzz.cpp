// The save file "datagame" as the game reads it at start-up. Whatever the file held, the model
// read from it must write out as a file that reads back to the same model.
#include "FuzzSupport.h"

#include <cstdlib>
#include <string>

#include "platform/storage/DataFolder.h"
#include "services/DataGameSave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::filesystem::path file = [] {
        fuzzsupport::Init();
        const std::filesystem::path folder = fuzzsupport::Scratch() / "data";
        std::filesystem::create_directories(folder);
        eng::DataFolder::Set(folder);
        return std::filesystem::path(DataGameSave::GetLocalFilePath());
    }();
    fuzzsupport::WriteFile(file, fuzzsupport::Text(data, size));
    // Read as the game does at start-up (a file that cannot be read is moved aside and a new
    // model made), so that writing it below does not start a second, fresh profile.
    DataGameSave::ResetForTests();
    DataGameSave::CheckInit();
    const DataGameModel read = DataGameSave::data;

    fuzzsupport::WriteFile(file, DataGameSave::GetJson());
    DataGameSave::ResetForTests();
    DataGameSave::CheckInit();
    if (!(DataGameSave::data == read)) std::abort(); // what we wrote did not read back the same
    return 0;
}
