// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The floors of the source tree: src/scenes/ assembles the subsystems and nothing includes it, no two
// folders of src/ include each other (not even round a longer loop), and the engine never includes
// the game. A new include that breaks a floor fails here, naming the files that make the loop.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

struct Include {
    std::string fromFile;  // relative to the source folder
    std::string toFile;
};

// Every `#include "<root>/…"` of the sources under `folder`.
std::vector<Include> includesUnder(const std::string& folder, const std::string& root) {
    const fs::path source = SKYWAY_SOURCE_DIR;
    const std::regex line("^\\s*#\\s*include\\s+\"(" + root + "/[^\"]+)\"");
    std::vector<Include> found;
    for (const auto& entry : fs::recursive_directory_iterator(source / folder)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::ifstream in(entry.path());
        std::string text;
        std::smatch m;
        while (std::getline(in, text))
            if (std::regex_search(text, m, line)) found.push_back({fs::relative(entry.path(), source).string(), m[1]});
    }
    return found;
}

// "src/gameplay/bike_control.h" → "gameplay".
std::string folderOf(const std::string& file) {
    const fs::path p(file);
    auto it = p.begin();
    ++it;
    return it == p.end() ? std::string() : it->string();
}

TEST(SourceLayout, NoFolderOfTheGameIncludesTheScenesFloor) {
    const auto includes = includesUnder("src", "src");
    ASSERT_FALSE(includes.empty()) << "the sources were not found under " << SKYWAY_SOURCE_DIR;
    for (const Include& i : includes) {
        if (folderOf(i.toFile) == "scenes") {
            EXPECT_EQ(folderOf(i.fromFile), "scenes") << i.fromFile << " includes " << i.toFile;
        }
    }
}

TEST(SourceLayout, TheFoldersOfTheGameIncludeEachOtherWithoutALoop) {
    // Folder graph, with one include that makes each edge, to name it.
    std::map<std::string, std::map<std::string, Include>> edges;
    for (const Include& i : includesUnder("src", "src")) {
        const std::string from = folderOf(i.fromFile), to = folderOf(i.toFile);
        if (from != to) edges[from].emplace(to, i);
    }
    ASSERT_FALSE(edges.empty());
    // Depth-first search; a folder met again on the current path closes a loop.
    std::map<std::string, int> state;  // 0 unseen, 1 on the path, 2 done
    std::vector<std::string> path;
    std::function<void(const std::string&)> visit = [&](const std::string& folder) {
        state[folder] = 1;
        path.push_back(folder);
        for (const auto& edge : edges[folder]) {
            const std::string& to = edge.first;
            if (state[to] == 1) {
                // Name each step of the loop by one include that makes it.
                std::string loop;
                const auto start = std::find(path.begin(), path.end(), to);
                for (auto f = start; f != path.end(); ++f) {
                    const std::string& next = f + 1 == path.end() ? to : *(f + 1);
                    const Include& by = edges[*f].at(next);
                    loop += "\n  " + *f + " -> " + next + " (" + by.fromFile + " includes " + by.toFile + ")";
                }
                ADD_FAILURE() << "include loop:" << loop;
            } else if (state[to] == 0) {
                visit(to);
            }
        }
        path.pop_back();
        state[folder] = 2;
    };
    for (const auto& [folder, to] : edges)
        if (state[folder] == 0) visit(folder);
}

TEST(SourceLayout, TheEngineAndTheStandInsNeverIncludeTheGame) {
    for (const char* layer : {"engine", "sdk"})
        for (const Include& i : includesUnder(layer, "src")) ADD_FAILURE() << i.fromFile << " includes " << i.toFile;
}

}  // namespace
