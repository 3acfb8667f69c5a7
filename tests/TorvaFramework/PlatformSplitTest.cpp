// What differs between the desktop and the browser lives in the back-ends' folders (any
// platform/ folder: the framework's, the sound engine's), each chosen by the build; the
// framework's core, the sound engine, the game, its rules and the libraries beside them
// read the same on every platform and include no header that only a back-end has. And
// tools/ is a leaf: nothing but the tests builds from it.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kSource(TQ_SOURCE_DIR);

// The folders shared by every platform outside their platform/ folders; those that a
// checkout does not have (yet) are left out.
const char* const kSharedFolders[] = {"TorvaFramework", "audio",  "game",  "rules",
                                      "authoring",      "replay", "editor"};

// The one back-end header that shared code includes: each back-end supplies its GL under
// this same name, and TorvaFramework/render/GL.h, the only place that includes it, is how
// everything else gets GL. Any other shared file that wants GL includes render/GL.h.
const char* const kGlHeader = "PlatformGL.h";
const char* const kGlIncluder = "TorvaFramework/render/GL.h";

std::string readText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool isSource(const fs::path& path) {
    return path.extension() == ".cpp" || path.extension() == ".h";
}

// Whether a path from the root lies in a back-end's folder.
bool inBackEnd(const std::string& path) {
    return path.rfind("platform/", 0) == 0 || path.find("/platform/") != std::string::npos;
}

bool under(const std::string& path, const std::string& folder) {
    return path.rfind(folder + "/", 0) == 0;
}

// The files of the checkout by their paths from the root, '/' between the parts. Build
// folders (any with a CMakeCache.txt, whatever its name), git's and npm's hold no sources.
class SourceTree {
  public:
    explicit SourceTree(std::set<std::string> paths) : files(std::move(paths)) {}

    static SourceTree walk(const fs::path& root) {
        std::set<std::string> paths;
        for (auto it = fs::recursive_directory_iterator(root);
             it != fs::recursive_directory_iterator(); ++it) {
            const fs::path& path = it->path();
            const std::string name = path.filename().string();
            if (it->is_directory() &&
                (name == ".git" || name == "node_modules" || fs::exists(path / "CMakeCache.txt")))
                it.disable_recursion_pending();
            else if (it->is_regular_file())
                paths.insert(path.lexically_relative(root).generic_string());
        }
        return SourceTree(std::move(paths));
    }

    const std::set<std::string>& all() const { return files; }

    // Where the compiler finds `name`, included in quotes by the file at `includer`: beside
    // the includer or from the root (the include directory every library gives) when it is
    // there; otherwise every file whose path ends in it, any of which an include directory
    // of some library could give. None for a dependency's header.
    std::vector<std::string> whereFound(const std::string& includer,
                                        const std::string& name) const {
        for (const fs::path& candidate :
             {fs::path(includer).parent_path() / name, fs::path(name)}) {
            const std::string path = candidate.lexically_normal().generic_string();
            if (files.count(path))
                return {path};
        }
        std::vector<std::string> found;
        for (const std::string& path : files)
            if (path.size() > name.size() &&
                path.compare(path.size() - name.size(), name.size(), name) == 0 &&
                path[path.size() - name.size() - 1] == '/')
                found.push_back(path);
        return found;
    }

  private:
    std::set<std::string> files;
};

const SourceTree& checkout() {
    static const SourceTree tree = SourceTree::walk(kSource);
    return tree;
}

// The names a file includes in quotes, as written.
std::vector<std::string> quotedIncludes(const std::string& text) {
    std::vector<std::string> names;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::size_t at = line.find_first_not_of(" \t");
        if (at == std::string::npos || line[at] != '#')
            continue;
        at = line.find_first_not_of(" \t", at + 1);
        if (at == std::string::npos || line.compare(at, 7, "include") != 0)
            continue;
        const std::size_t open = line.find_first_not_of(" \t", at + 7);
        if (open == std::string::npos || line[open] != '"')
            continue;
        const std::size_t close = line.find('"', open + 1);
        if (close != std::string::npos)
            names.push_back(line.substr(open + 1, close - open - 1));
    }
    return names;
}

// Whether every place `name` is found lies where `inside` says: a header found only there.
template <class Inside> bool foundOnly(const std::vector<std::string>& found, Inside inside) {
    return !found.empty() && std::all_of(found.begin(), found.end(), inside);
}

// Whether the shared file at `includer` may not include `name`: it names a header that
// only a back-end has, by its path or by a bare name that only a back-end's folder gives.
bool includesBackEnd(const SourceTree& tree, const std::string& includer, const std::string& name) {
    if (includer == kGlIncluder && name == kGlHeader)
        return false;
    return foundOnly(tree.whereFound(includer, name), inBackEnd);
}

// Whether the file at `includer` includes `name` from tools/.
bool includesTools(const SourceTree& tree, const std::string& includer, const std::string& name) {
    return foundOnly(tree.whereFound(includer, name),
                     [](const std::string& path) { return under(path, "tools"); });
}

// Whether a CMake file's text names this project's tools/ folder: "tools/" at the start
// of a path, after "../", or after one of the variables that hold the project's own
// folders. Another package's tools/ (Emscripten's, after its own variable) is not ours.
bool namesTools(const std::string& text) {
    const std::string word = "tools/";
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        if (at == 0)
            return true;
        const char before = text[at - 1];
        if (std::string(" \t\n\"'(;=").find(before) != std::string::npos)
            return true;
        if (before != '/')
            continue; // part of another name
        if (at >= 3 && text.compare(at - 3, 3, "../") == 0)
            return true;
        const std::size_t close = at - 1;
        if (close == 0 || text[close - 1] != '}')
            continue;
        const std::size_t open = text.rfind("${", close - 1);
        if (open == std::string::npos)
            continue;
        const std::string variable = text.substr(open + 2, close - 1 - (open + 2));
        for (const char* own :
             {"PROJECT_SOURCE_DIR", "CMAKE_SOURCE_DIR", "PROJECT_BINARY_DIR", "CMAKE_BINARY_DIR",
              "TarviksQuest_SOURCE_DIR", "TarviksQuest_BINARY_DIR"})
            if (variable == own)
                return true;
    }
    return false;
}

// The shared files, by their paths from the root: outside every platform/ folder.
std::vector<std::string> sharedSources(const SourceTree& tree) {
    std::vector<std::string> shared;
    for (const std::string& path : tree.all()) {
        const bool inShared = std::any_of(std::begin(kSharedFolders), std::end(kSharedFolders),
                                          [&](const char* folder) { return under(path, folder); });
        if (inShared && isSource(path) && !inBackEnd(path))
            shared.push_back(path);
    }
    return shared;
}

// Files outside tools/ and the tests, which nothing shipped may build from.
bool outsideToolsAndTests(const std::string& path) {
    return !under(path, "tools") && !under(path, "tests");
}

} // namespace

TEST(PlatformSplit, NoPlatformNamedOutsideTheBackEnds) {
    const char* const platformWords[] = {"__EMSCRIPTEN__", "<emscripten", "<SFML/", "<X11/"};
    const std::vector<std::string> shared = sharedSources(checkout());
    for (const std::string& path : shared) {
        const std::string text = readText(kSource / path);
        for (const char* word : platformWords)
            EXPECT_EQ(text.find(word), std::string::npos) << path << " names " << word;
    }
    EXPECT_GT(shared.size(), 50u) << "the source folders were not found under " << kSource;
}

TEST(PlatformSplit, SharedFilesIncludeNoHeaderThatOnlyABackEndHas) {
    const SourceTree& tree = checkout();
    for (const std::string& path : sharedSources(tree)) {
        for (const std::string& name : quotedIncludes(readText(kSource / path)))
            EXPECT_FALSE(includesBackEnd(tree, path, name))
                << path << " includes \"" << name << "\", which only a back-end has";
    }
}

TEST(PlatformSplit, EveryBackEndOfTheFrameworkSuppliesTheGlHeader) {
    const SourceTree& tree = checkout();
    int backEnds = 0;
    for (const fs::directory_entry& entry :
         fs::directory_iterator(kSource / "TorvaFramework" / "platform")) {
        if (!entry.is_directory())
            continue;
        ++backEnds;
        const std::string folder = entry.path().lexically_relative(kSource).generic_string();
        const std::vector<std::string> found = tree.whereFound(kGlIncluder, kGlHeader);
        EXPECT_TRUE(std::any_of(found.begin(), found.end(),
                                [&](const std::string& path) { return under(path, folder); }))
            << folder << " has no " << kGlHeader;
    }
    EXPECT_GE(backEnds, 2);
}

TEST(PlatformSplit, AnIncludeIsRefusedWhenOnlyABackEndHasItsHeader) {
    const SourceTree tree({
        "TorvaFramework/Platform.h",
        "TorvaFramework/render/GL.h",
        "TorvaFramework/platform/desktop/gl/PlatformGL.h",
        "TorvaFramework/platform/web/gl/PlatformGL.h",
        "TorvaFramework/platform/desktop/DesktopWindow.h",
        "TorvaFramework/platform/web/WebRoot.h",
        "audio/SoundPrefetch.h",
        "audio/platform/web/SoundPrefetch.cpp",
        "audio/platform/web/SliceClock.h",
        "rules/SheetLayout.h",
        "tools/sheetgen/SheetLayout.h",
    });
    const struct {
        const char* includer;
        const char* name;
        bool refused;
    } cases[] = {
        {"game/Assets.cpp", "TorvaFramework/Platform.h", false},
        {"TorvaFramework/MessageBox.cpp", "Platform.h", false},
        {"TorvaFramework/render/GL.h", "PlatformGL.h", false},
        {"game/Assets.cpp", "PlatformGL.h", true},
        {"TorvaFramework/render/Texture.cpp", "PlatformGL.h", true},
        {"game/Assets.cpp", "TorvaFramework/platform/web/WebRoot.h", true},
        {"editor/EditorBridge.cpp", "WebRoot.h", true},
        {"TorvaFramework/render/Texture.cpp", "../platform/desktop/DesktopWindow.h", true},
        {"TorvaFramework/Window.cpp", "platform/desktop/DesktopWindow.h", true},
        {"audio/LevelMusic.cpp", "SoundPrefetch.h", false},
        {"audio/LevelMusic.cpp", "SliceClock.h", true},
        {"game/Assets.cpp", "SheetLayout.h", false},
        {"game/Assets.cpp", "AL/al.h", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(includesBackEnd(tree, c.includer, c.name), c.refused)
            << c.includer << " including \"" << c.name << "\"";
}

TEST(ToolsLeaf, NoBuildOutsideToolsAndTestsNamesTheToolsFolder) {
    int builds = 0;
    for (const std::string& path : checkout().all()) {
        const fs::path file(path);
        if (!outsideToolsAndTests(path) ||
            (file.filename() != "CMakeLists.txt" && file.extension() != ".cmake"))
            continue;
        ++builds;
        EXPECT_FALSE(namesTools(readText(kSource / path))) << path << " names tools/";
    }
    EXPECT_GT(builds, 5) << "no CMake files were found under " << kSource;
}

TEST(ToolsLeaf, NoSourceOutsideToolsAndTestsIncludesFromTheToolsFolder) {
    const SourceTree& tree = checkout();
    for (const std::string& path : tree.all()) {
        if (!outsideToolsAndTests(path) || !isSource(path))
            continue;
        for (const std::string& name : quotedIncludes(readText(kSource / path)))
            EXPECT_FALSE(includesTools(tree, path, name))
                << path << " includes \"" << name << "\" from tools/";
    }
}

TEST(ToolsLeaf, AnIncludeFromToolsIsToldByWhereItsHeaderIs) {
    const SourceTree tree({
        "replay/ReplayScript.h",
        "rules/SheetLayout.h",
        "tools/replay/WindowShot.h",
        "tools/sheetgen/SheetLayout.h",
    });
    const struct {
        const char* includer;
        const char* name;
        bool refused;
    } cases[] = {
        {"web/WebReplay.cpp", "replay/ReplayScript.h", false},
        {"replay/ReplayScript.cpp", "ReplayScript.h", false},
        {"web/WebReplay.cpp", "tools/replay/WindowShot.h", true},
        {"web/WebReplay.cpp", "WindowShot.h", true},
        {"replay/ReplayObserver.cpp", "../tools/replay/WindowShot.h", true},
        {"game/Assets.cpp", "SheetLayout.h", false},
        {"game/Assets.cpp", "emscripten/emscripten.h", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(includesTools(tree, c.includer, c.name), c.refused)
            << c.includer << " including \"" << c.name << "\"";
}

TEST(ToolsLeaf, ACMakeFileNamesTheToolsFolderByAnyOfItsPaths) {
    const struct {
        const char* text;
        bool names;
    } cases[] = {
        {"add_subdirectory(tools)", false},
        {"add_subdirectory(tools/replay)", true},
        {"target_sources(x PRIVATE tools/replay/WindowShot.cpp)", true},
        {"tools/replay/WindowShot.cpp", true},
        {"${PROJECT_SOURCE_DIR}/tools/replay/WindowShot.cpp", true},
        {"${CMAKE_SOURCE_DIR}/tools/replay", true},
        {"${CMAKE_CURRENT_SOURCE_DIR}/../tools/replay/WindowShot.cpp", true},
        {"\"${CMAKE_BINARY_DIR}/tools/roomgen/roomgen\"", true},
        {"# the generators in tools/ make the data", true},
        {"COMMAND ${Python3_EXECUTABLE} ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py", false},
        {"${PROJECT_SOURCE_DIR}/devtools/x.cpp", false},
        {"# the data, the tools that make and check it", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(namesTools(c.text), c.names) << c.text;
}
