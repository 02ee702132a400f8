#pragma once

// A fresh content root in a temporary folder for each test, with a clean world and the log
// captured instead of printed.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ProbeComponents.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/log/LogCapture.h"
#include "platform/resources/Resources.h"
#include "support/TempDir.h"

class ContentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_SavedRoot = eng::Resources::Root();
        eng::Resources::SetRoot(m_Dir.path());
        eng::Log::SetStderrEnabled(false);
        eng::World::Get().Reset();
        probes::Journal().clear();
    }
    void TearDown() override
    {
        eng::World::Get().Reset();
        eng::World::Get().SetSceneBuilder(nullptr);
        eng::Log::SetStderrEnabled(true);
        eng::Resources::SetRoot(m_SavedRoot);
    }

    // Writes a file under the content root ("Items/Pipe.json").
    void Write(const std::string& relative, const std::string& text) const
    {
        std::filesystem::path file = m_Dir.path() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    const std::filesystem::path& root() const { return m_Dir.path(); }

    eng::LogCapture m_Log;

private:
    testsupport::TempDir m_Dir;
    std::filesystem::path m_SavedRoot;
};
