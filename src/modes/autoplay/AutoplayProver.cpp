#include "modes/autoplay/AutoplayProver.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "level/GameAssets.h"
#include "platform/resources/Resources.h"

extern char** environ;

namespace {

// A folder that goes away with the proof.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "inkfrog-prove-XXXXXX").string();
        if (mkdtemp(pattern.data())) m_Path = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        if (!m_Path.empty()) std::filesystem::remove_all(m_Path, ec);
    }
    const std::filesystem::path& path() const { return m_Path; }

private:
    std::filesystem::path m_Path;
};

// A copy of the content folder (hard links where the disk allows, copies otherwise): the game
// reads nothing that leads outside its content root, so links to the real folder would not do.
bool CopyContent(const std::filesystem::path& from, const std::filesystem::path& to)
{
    using std::filesystem::copy_options;
    std::error_code ec;
    std::filesystem::copy(from, to, copy_options::recursive | copy_options::create_hard_links, ec);
    if (!ec) return true;
    std::filesystem::remove_all(to, ec);
    std::filesystem::copy(from, to, copy_options::recursive, ec);
    return !ec;
}

// Writes a file of the copy anew: it may be a hard link to the real one, which must not change.
void Replace(const std::filesystem::path& file, const std::string& text)
{
    std::error_code ec;
    std::filesystem::remove(file, ec);
    std::ofstream(file, std::ios::binary) << text;
}

// Runs `argv` and gives back what it wrote to standard output.
std::string Run(const std::vector<std::string>& args, int& status)
{
    int pipeEnds[2];
    status = -1;
    if (pipe(pipeEnds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string output;
    if (spawned == 0) {
        char buffer[4096];
        ssize_t n;
        while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0) output.append(buffer, size_t(n));
        waitpid(child, &status, 0);
    }
    close(pipeEnds[0]);
    return output;
}

} // namespace

LevelProof AutoplayProver::ReadReport(const std::string& output, int level)
{
    const std::string prefix = "level " + std::to_string(level) + ": ";
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(prefix, 0) != 0) continue;
        std::string rest = line.substr(prefix.size());
        LevelProof proof;
        if (rest.rfind("won, ", 0) == 0) {
            proof.won = true;
            proof.stars = std::atoi(rest.c_str() + 5);
        } else if (rest.rfind("FAILED (", 0) == 0) {
            size_t close = rest.find(')', 8);
            proof.reason = rest.substr(8, close == std::string::npos ? std::string::npos : close - 8);
        } else {
            proof.reason = rest;
        }
        return proof;
    }
    std::string last = output.substr(output.rfind('\n', output.size() > 1 ? output.size() - 2 : 0) + 1);
    return {false, 0, "the automatic player did not play it" + (last.empty() ? std::string() : ": " + last)};
}

LevelProof AutoplayProver::Prove(const std::string& game, int level, const std::string& levelText)
{
    ScratchFolder scratch;
    if (scratch.path().empty()) return {false, 0, "no scratch folder for the automatic player"};
    const std::filesystem::path root = eng::Resources::Root();
    const std::filesystem::path assets = scratch.path() / "assets";
    if (!CopyContent(root, assets)) return {false, 0, "cannot lay out the level for the automatic player"};
    const std::filesystem::path folder = assets / "Levels" / game;
    // A new level past the last one grows the count in the copy only.
    if (GameAssets::LevelCount(game) < level) Replace(folder / "count", std::to_string(level));
    Replace(folder / ("level_" + std::to_string(level)), levelText);

    int status = 0;
    std::string output = Run({m_Program.string(), "autoplay", "--assets", assets.string(), "--game", game, "--levels",
                              std::to_string(level)},
                             status);
    return ReadReport(output, level);
}
