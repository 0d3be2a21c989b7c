/*
 * Runs the built program as a child process and checks the exit status and standard output of its
 * "check" and "types" commands. Each test writes scenes, prefabs or media into a temporary folder,
 * passes paths as arguments or points TETHER_CONTENT at the folder, and searches the output for
 * the expected problem lines. Status 0 means no problem was found and 1 that at least one was
 * listed. Standard error is discarded by run(), so a message counts here only if it goes to
 * standard output.
 */
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/TempDir.h"

namespace tether::testing {
namespace {

// The status is the exit code, or -1 when the command could not be started or did not exit
// normally, for example after a signal.
struct Output {
    int status;
    std::string out;
};

// `env`: variables set for the command ("NAME=value ...").
Output run(const std::string& args, const std::string& env = "") {
    // The shell splits this text, so one args string can carry several files, and a NAME=value
    // prefix applies to this single command without changing the test's own environment.
    const std::string cmd = env + " " + std::string(TETHER_BINARY) + " " + args + " 2>/dev/null";
    FILE* p = ::popen(cmd.c_str(), "r");
    Output o{-1, ""};
    if (!p) return o;
    std::array<char, 4096> buf;
    size_t n;
    // Reads to the end before pclose(), since a child with more output than the pipe holds would
    // otherwise never get to finish. Appending by count keeps any zero bytes.
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0)
        o.out.append(buf.data(), n);
    const int rc = ::pclose(p);
    // pclose() returns a wait status, not the exit code: an exit with 1 typically arrives as 256
    // and has to be unpacked.
    o.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return o;
}

TEST(CheckCommand, ShippedScenesAreClean) {
    const Output o = run("check");
    EXPECT_EQ(o.status, 0) << o.out;
    // Scenes can also be named as in the build list, without a path.
    EXPECT_EQ(run("check MC_maps Boot").status, 0);
}

TEST(CheckCommand, ListsBadPhysicsValuesThatPlayWouldOnlyLog) {
    TempDir dir;
    const std::string a = dir.write("a.json", R"({"objects": [
        {"name": "Box", "components": [{"type": "BoxCollider", "fields": {"size": [-1, 1, 1]}}]},
        {"name": "Shard", "components": [{"type": "BoxCollider"},
                                         {"type": "Rigidbody", "fields": {"mass": 0}}]},
        {"name": "Monster", "components": [{"type": "NavMeshAgent", "fields": {"speed": -3}}]},
        {"name": "Fine", "components": [{"type": "SphereCollider", "fields": {"radius": 0.5}}]}]})");
    const Output o = run("check " + a);
    EXPECT_EQ(o.status, 1) << o.out;
    // Each text is the start of a line: file, object path, then component and field. The value and
    // advice that may follow are left open, so rewording those does not break the test.
    for (const std::string& line : {a + ": /Box: BoxCollider.size: a size is negative",
                                    a + ": /Shard: Rigidbody.mass: a dynamic body needs a mass",
                                    a + ": /Monster: NavMeshAgent.speed: negative value -3"})
        EXPECT_NE(o.out.find(line), std::string::npos) << line << "\n" << o.out;
    EXPECT_EQ(o.out.find("/Fine"), std::string::npos) << o.out;
}

TEST(CheckCommand, ListsClipsAndSpritesWhoseFilesCannotBeUsed) {
    TempDir dir;
    // The build list makes the temporary folder usable as a content folder, which the relative
    // media paths below are resolved against.
    std::filesystem::copy_file(TETHER_SOURCE_DIR "/content/build.json", dir.path() / "build.json");
    std::filesystem::create_directories(dir.path() / "audio");
    std::filesystem::copy_file(TETHER_SOURCE_DIR "/content/audio/ui_click.ogg",
                               dir.path() / "audio/click.ogg");
    dir.write("audio/noise.ogg", "not a sound");
    dir.write("sprites/flat.png", "not a picture");
    // The explicit lengths matter: a string built from the bare literal would end at its first
    // zero byte. The file stops after its header and holds no image data, yet it must pass, so the
    // check does not depend on decoding the picture.
    const std::string png = std::string("\x89PNG\r\n\x1a\n") + std::string(4, '\0') + "IHDR" +
                            std::string("\0\0\0\x08\0\0\0\x08", 8) + std::string(9, '\0');
    dir.write("sprites/ok.png", png);
    // "Fine" states the real length of the clip, "Silent" has a length but no file, and both are
    // accepted. "Long" claims 2 s for a sound of 0.06 s. "Noise" gives no length, so its only
    // problem is the content of its file.
    const std::string a = dir.write("a.json", R"({"assets": {
        "Audio/Fine": {"type": "AudioClip", "fields": {"file": "audio/click.ogg", "length": 0.06}},
        "Audio/Silent": {"type": "AudioClip", "fields": {"length": 3}},
        "Audio/Long": {"type": "AudioClip", "fields": {"file": "audio/click.ogg", "length": 2}},
        "Audio/Gone": {"type": "AudioClip", "fields": {"file": "audio/gone.ogg", "length": 1}},
        "Audio/Noise": {"type": "AudioClip", "fields": {"file": "audio/noise.ogg"}},
        "Sprite/Ok": {"type": "Sprite", "fields": {"file": "sprites/ok.png"}},
        "Sprite/Flat": {"type": "Sprite", "fields": {"file": "sprites/flat.png"}},
        "Sprite/Gone": {"type": "Sprite", "fields": {"file": "sprites/gone.png"}}},
      "objects": [{"name": "Speaker", "components": [
        {"type": "AudioSource", "fields": {"clip": {"asset": "Audio/Long"}}}]}]})");
    // Files named outside the content folder are bad data: the scene does not load.
    const std::string b = dir.write("b.json", R"({"assets": {
        "Audio/Out": {"type": "AudioClip", "fields": {"file": "/etc/passwd"}},
        "Audio/Up": {"type": "AudioClip", "fields": {"file": "../audio/click.ogg"}},
        "Sprite/Up": {"type": "Sprite", "fields": {"file": "sprites/../../x.png"}}},
      "objects": []})");
    const Output o = run("check " + a + " " + b, "TETHER_CONTENT=" + dir.path().string());
    EXPECT_EQ(o.status, 1) << o.out;
    // Begins with the closing quote, because each expected line below opens the quote and ends in
    // the bare path.
    const std::string outside =
        "\" is not a file of the content folder (a relative path without \"..\")";
    const std::string lines[] = {
        a + ": asset Audio/Long: AudioClip.length: 2.000 s, but \"audio/click.ogg\" lasts 0.060 s",
        a + ": asset Audio/Gone: AudioClip.file: \"audio/gone.ogg\" cannot be read",
        a + ": asset Audio/Noise: AudioClip.file: \"audio/noise.ogg\" is not a WAV or Ogg Vorbis "
            "file",
        b + ": asset Audio/Out: AudioClip.file: \"/etc/passwd" + outside,
        b + ": asset Audio/Up: AudioClip.file: \"../audio/click.ogg" + outside,
        a + ": asset Sprite/Flat: Sprite.file: \"sprites/flat.png\" is not a PNG file",
        a + ": asset Sprite/Gone: Sprite.file: \"sprites/gone.png\" cannot be read",
        b + ": asset Sprite/Up: Sprite.file: \"sprites/../../x.png" + outside,
    };
    // The added newline pins the end of the line, so any extra text after the message fails the
    // test.
    for (const std::string& line : lines)
        EXPECT_NE(o.out.find(line + "\n"), std::string::npos) << line << "\n" << o.out;
    for (const char* fine : {"Audio/Fine", "Audio/Silent", "Sprite/Ok"})
        EXPECT_EQ(o.out.find(fine), std::string::npos) << fine << "\n" << o.out;
}

TEST(CheckCommand, ListsEveryProblemOfEveryScene) {
    TempDir dir;
    const std::string a = dir.write("a.json", R"({"objects": [{"name": "P", "tag": "Boss",
        "components": [{"type": "NoSuchThing"}]}]})");
    const std::string b = dir.write("b.json", R"({"objects": [)");
    // The second file is cut off in the middle of its JSON and the third argument is neither a
    // file nor a known scene. Neither may keep the other problems from being listed, including
    // both of those on the one object in the first file.
    const Output o = run("check " + a + " " + b + " NotAScene");
    EXPECT_EQ(o.status, 1);
    for (const std::string& line :
         {a + ": /P: tag: unknown tag \"Boss\"",
          a + ": /P: components[0]: unknown type \"NoSuchThing\"", b + ": malformed JSON",
          std::string("NotAScene: not a scene file nor a scene of the build list")})
        EXPECT_NE(o.out.find(line), std::string::npos) << line << "\n" << o.out;
}

// A content folder of its own: prefabs are checked on their own (scene
// paths left to the scenes) and every instance where it is placed.
TEST(CheckCommand, ChecksEveryPrefabAloneAndEveryInstanceInItsScene) {
    TempDir dir;
    dir.write("build.json", R"({"scenes": [{"name": "Level", "file": "scenes/Level.json"}]})");
    // Panel1 and Panel2 come from the same prefab, but only Panel2 overrides the size with a
    // negative one. The third instance has no name, so its path uses the last part of the prefab
    // name: /UI/Gone.
    const std::string scene = dir.write("scenes/Level.json", R"({"objects": [
        {"name": "GameManager"},
        {"name": "UI", "children": [
            {"prefab": "UI/Panel", "name": "Panel1"},
            {"prefab": "UI/Panel", "name": "Panel2", "overrides": {
                "Box": {"components": {"BoxCollider": {"size": [-1, 1, 1]}}}}},
            {"prefab": "UI/Gone"}]}]})");
    // "/GameManager" exists in the scene but not in the prefab, so checking the prefab alone must
    // not report it. "Box" is a child of the prefab and can be found in both cases.
    const std::string panel = dir.write("prefabs/UI/Panel.json", R"({"name": "Panel",
        "components": [{"type": "Button", "fields": {"onClick": [
            {"target": "/GameManager", "method": "SetActive", "arg": false},
            {"target": "Box", "method": "SetActive", "arg": true}]}}],
        "children": [{"name": "Box", "components": [{"type": "BoxCollider"}]}]})");
    const std::string broken = dir.write("prefabs/Broken.json", R"({"name": )");
    // The JSON is valid; what is rejected is the file name with its space.
    const std::string badName = dir.write("prefabs/Bad Name.json", R"({"name": "B"})");
    const std::string dirty = dir.write("prefabs/Dirty.json", R"({"name": "D",
        "components": [{"type": "BoxCollider", "fields": {"size": [1, -2, 1]}}]})");
    const Output o = run("check", "TETHER_CONTENT='" + dir.path().string() + "'");
    EXPECT_EQ(o.status, 1) << o.out;
    // A problem inside an instance names the scene, the placed object, the prefab with its file
    // and then the path within the instance, so it can be traced to either place.
    const std::string expected[] = {
        scene + ": /UI/Panel2 (prefab UI/Panel, " + panel +
            "): /Panel2/Box: BoxCollider.size: a size is negative",
        scene + ": /UI/Gone (prefab UI/Gone, " + dir.path().string() +
            "/prefabs/UI/Gone.json): no such prefab file",
        broken + ": malformed JSON",
        badName + ": \"Bad Name\" is not a usable prefab name",
        dirty + ": /D: BoxCollider.size: a size is negative",
    };
    for (const std::string& line : expected)
        EXPECT_NE(o.out.find(line), std::string::npos) << line << "\n" << o.out;
    // One line per problem, so a total of five proves that Panel1 and the panel prefab on its own
    // added nothing.
    size_t lines = 0;
    for (char c : o.out)
        lines += c == '\n';
    EXPECT_EQ(lines, std::size(expected)) << o.out;

    // A prefab file named on its own is checked as a prefab, not as a scene.
    const std::string content = "TETHER_CONTENT='" + dir.path().string() + "'";
    const Output one = run("check " + dirty, content);
    EXPECT_EQ(one.status, 1);
    // Compares the whole output, which shows that naming one file leaves the broken prefabs beside
    // it unchecked.
    EXPECT_EQ(one.out, dirty + ": /D: BoxCollider.size: a size is negative (1, -2, 1); its "
                               "absolute value is used\n");
    EXPECT_EQ(run("check " + panel, content).status, 0);
}

TEST(TypesCommand, JsonListsEveryTypeWithItsParts) {
    const Output o = run("types --json");
    ASSERT_EQ(o.status, 0);
    // parse() throws on malformed text, which also fails the test. The status is asserted first,
    // so a failed command is reported as such.
    const auto types = nlohmann::json::parse(o.out);
    ASSERT_TRUE(types.is_array());
    ASSERT_FALSE(types.empty());
    for (auto& t : types) {
        // The keys must be present even where a type has nothing to list, so a reader of the JSON
        // need not test for them.
        for (const char* key : {"name", "kind", "base", "fields", "methods"})
            EXPECT_TRUE(t.contains(key)) << key;
        for (auto& f : t["fields"])
            EXPECT_TRUE(f.contains("name") && f.contains("type"));
        for (auto& m : t["methods"])
            EXPECT_TRUE(m.contains("name") && m.contains("arg"));
    }
    EXPECT_EQ(run("types GameObject").status, 0);
    EXPECT_NE(run("types NoSuchType").status, 0);
}

} // namespace
} // namespace tether::testing
