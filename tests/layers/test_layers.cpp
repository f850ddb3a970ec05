// The folders of src/ in their layers: a file includes only its own layer or
// lower ones, two folders of one layer do not include each other (specs and
// engine, one layer of plain functions, aside), and nothing below ui/ and app/
// includes Qt.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::map<std::string, int> layer_of = {
    {"numeric", 1},    {"model", 2}, {"specs", 3},  {"engine", 3}, {"synthesis", 4}, {"networks", 5},
    {"transforms", 5}, {"parts", 5}, {"table", 6},  {"order", 6},  {"graphs", 6},    {"exports", 6},
    {"ui", 7},         {"app", 7},
};
const int lowest_qt_layer = 7;

struct TInclusion {
    std::string file, from, to;  // the including file, its folder, the included folder
};

// Every #include "folder/..." and #include <Q...> of the sources.
std::vector<TInclusion> inclusions(const fs::path& src)
{
    const std::regex local(R"(^\s*#\s*include\s*"([a-z_]+)/)");
    const std::regex qt(R"(^\s*#\s*include\s*<Q)");
    std::vector<TInclusion> found;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const fs::path& path = entry.path();
        if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp"))
            continue;
        const std::string from = fs::relative(path, src).begin()->string();
        std::ifstream in(path);
        std::string line;
        std::smatch m;
        while (std::getline(in, line)) {
            if (std::regex_search(line, m, local))
                found.push_back({fs::relative(path, src).string(), from, m[1]});
            else if (std::regex_search(line, qt))
                found.push_back({fs::relative(path, src).string(), from, "Qt"});
        }
    }
    return found;
}

}  // namespace

TEST(Layers, NoFileIncludesAHigherLayerOrAFolderBesideItsOwn)
{
    const std::vector<TInclusion> all = inclusions(ONDREL_SOURCE_DIR);
    ASSERT_GT(all.size(), 100u);
    std::set<std::pair<std::string, std::string>> beside;
    for (const TInclusion& i : all) {
        ASSERT_TRUE(layer_of.count(i.from)) << "a folder without a layer: " << i.from;
        if (i.to == "Qt") {
            EXPECT_GE(layer_of.at(i.from), lowest_qt_layer) << i.file << " includes Qt";
            continue;
        }
        ASSERT_TRUE(layer_of.count(i.to)) << i.file << " includes a folder without a layer: " << i.to;
        EXPECT_LE(layer_of.at(i.to), layer_of.at(i.from)) << i.file << " includes " << i.to << "/";
        if (i.to != i.from && layer_of.at(i.to) == layer_of.at(i.from))
            beside.insert({i.from, i.to});
    }
    for (const auto& [a, b] : beside) {
        const bool one_layer = (a == "specs" && b == "engine") || (a == "engine" && b == "specs");
        EXPECT_TRUE(one_layer || !beside.count({b, a})) << a << "/ and " << b << "/ include each other";
    }
}
