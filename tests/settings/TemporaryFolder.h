/*
 * Gives each settings test its own randomly named folder under the system's temporary directory,
 * made before the test body and deleted after it. Tests put content at path_ with Write, run the
 * code under test on that path, and look at the outcome through Read and FilesInDir. At first
 * path_ is only a name: nothing exists there until a test or a save creates it.
 */
#pragma once
// A fresh folder per test holding the config.ini under test.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

class TemporaryFolderTest : public testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        dir_ = std::filesystem::temp_directory_path() / ("korvane-settings-" + std::to_string(random()));
        std::filesystem::create_directories(dir_);
        path_ = (dir_ / "config.ini").string();
    }
    void TearDown() override {
        std::error_code error;
        // A test may have taken the folder's write permission away, and deleting its entries needs
        // it. Errors are collected here, not thrown.
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     error);
        std::filesystem::remove_all(dir_, error);
    }
    // Whether this system's library makes symbolic links (MinGW's does not).
    bool CanMakeSymbolicLinks() const {
        const std::filesystem::path probe = dir_ / "link-probe";
        std::error_code error, ignored;
        std::filesystem::create_symlink("nowhere", probe, error);
        std::filesystem::remove(probe, ignored);
        return !error;
    }
    // Binary mode keeps line breaks exactly as given on Windows too.
    void Write(const std::string& text) const { std::ofstream(path_, std::ios::binary) << text; }
    // The content of config.ini, "" when it is no ordinary file.
    std::string Read() const {
        std::error_code error;
        if (!std::filesystem::is_regular_file(path_, error)) return "";
        std::ifstream file(path_, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    // The folder's entries by name, sorted.
    std::vector<std::string> FilesInDir() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path dir_;
    std::string path_;
};
