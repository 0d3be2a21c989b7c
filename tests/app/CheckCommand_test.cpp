#include <array>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/TempDir.h"

namespace tether::testing {
namespace {

struct Output {
    int status;
    std::string out;
};

Output run(const std::string& args) {
    const std::string cmd = std::string(TETHER_BINARY) + " " + args + " 2>/dev/null";
    FILE* p = ::popen(cmd.c_str(), "r");
    Output o{-1, ""};
    if (!p) return o;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0)
        o.out.append(buf.data(), n);
    const int rc = ::pclose(p);
    o.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return o;
}

TEST(CheckCommand, ShippedScenesAreClean) {
    const Output o = run("check");
    EXPECT_EQ(o.status, 0) << o.out;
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
    for (const std::string& line : {a + ": /Box: BoxCollider.size: a size is negative",
                                    a + ": /Shard: Rigidbody.mass: a dynamic body needs a mass",
                                    a + ": /Monster: NavMeshAgent.speed: negative value -3"})
        EXPECT_NE(o.out.find(line), std::string::npos) << line << "\n" << o.out;
    EXPECT_EQ(o.out.find("/Fine"), std::string::npos) << o.out;
}

TEST(CheckCommand, ListsEveryProblemOfEveryScene) {
    TempDir dir;
    const std::string a = dir.write("a.json", R"({"objects": [{"name": "P", "tag": "Boss",
        "components": [{"type": "NoSuchThing"}]}]})");
    const std::string b = dir.write("b.json", R"({"objects": [)");
    const Output o = run("check " + a + " " + b + " NotAScene");
    EXPECT_EQ(o.status, 1);
    for (const std::string& line :
         {a + ": /P: tag: unknown tag \"Boss\"",
          a + ": /P: components[0]: unknown type \"NoSuchThing\"", b + ": malformed JSON",
          std::string("NotAScene: not a scene file nor a scene of the build list")})
        EXPECT_NE(o.out.find(line), std::string::npos) << line << "\n" << o.out;
}

TEST(TypesCommand, JsonListsEveryTypeWithItsParts) {
    const Output o = run("types --json");
    ASSERT_EQ(o.status, 0);
    const auto types = nlohmann::json::parse(o.out);
    ASSERT_TRUE(types.is_array());
    ASSERT_FALSE(types.empty());
    for (auto& t : types) {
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
