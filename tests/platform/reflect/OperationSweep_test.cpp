// Every registered operation taking nothing, a boolean, a number or a text,
// called the way a scenario or a scene event may call it: with extreme values
// and path-like texts, on a component fresh from its factory on an otherwise
// empty object (so every reference it has is unset). It may log or refuse; it
// must not crash, overflow or try to allocate without bound.
#include <gtest/gtest.h>

#include <climits>

#include "platform/reflect/TypeRegistry.h"
#include "support/EngineFixture.h"

namespace tether::testing {
namespace {

class OperationSweepTest : public EngineFixture {};

TEST_F(OperationSweepTest, OperationsCopeWithExtremeArgumentsOnABareComponent) {
    const int ints[] = {INT_MIN, -1, 0, 1, INT_MAX};
    const float floats[] = {-3.4e38f, -1.0f, 0.0f, 1.0f, 3.4e38f};
    int calls = 0;
    for (const auto& type : TypeRegistry::global().types()) {
        if (type->kind != TypeKind::Component || !type->create) continue;
        for (const MethodInfo* m : type->allMethods()) {
            if (m->arg == ArgKind::Object || m->arg == ArgKind::Component ||
                m->arg == ArgKind::Asset)
                continue;
            for (int i = 0; i < 5; ++i) {
                SCOPED_TRACE(type->name + "." + m->name + " #" + std::to_string(i));
                GameObject& o = object("Target");
                std::unique_ptr<Object> made = type->create();
                auto* c = dynamic_cast<Component*>(made.get());
                ASSERT_TRUE(c);
                made.release();
                o.addComponent(std::unique_ptr<Component>(c), *type);
                stepFrames(1);
                Arg arg;
                arg.kind = m->arg;
                arg.i = ints[i];
                arg.f = floats[i];
                arg.b = i % 2;
                arg.s = i == 0 ? "" : i == 1 ? "../.." : i == 2 ? "a\nb" : "x";
                ++calls;
                try {
                    m->call(c, arg);
                } catch (const std::exception&) {
                    // Refusing by throwing is fine: callers log it.
                }
                stepFrames(1);
                engine.destroyImmediate(o);
            }
        }
    }
    EXPECT_GE(calls, 5 * 50) << "the game has dozens of such operations";
}

} // namespace
} // namespace tether::testing
