/*
 * Looks up the player's types in the global type registry and checks that each listed field and
 * method can be found by its exact string. A single table drives the test: each row gives one type
 * with its names, and the loop below resolves the type first and then asks it for the rest. No
 * component is created, so the test covers the presence of names, not field types or behaviour.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/reflect/TypeRegistry.h"
#include "support/EngineFixture.h"

namespace tether {
namespace {

using PlayerTypes = testing::EngineFixture;

// Scenes and scenarios reach the player's parts by these names only.
TEST_F(PlayerTypes, EveryFieldAndOperationIsRegisteredByItsName) {
    // Either list may be empty, as for the methods of Joystick; its loop then checks nothing.
    struct Case {
        const char* type;
        std::vector<const char*> fields;
        std::vector<const char*> methods;
    };
    // Strings are spelled as registered, selecteInstance included: a rename on one side only makes
    // the lookup fail.
    const Case cases[] = {
        {"Shooter",
         {"DebugLine", "DebugAddLine", "StopToEnd", "isRetracting", "length", "moveSpeed", "Line",
          "parent", "startPoint", "movePoint", "selecteInstance", "points", "restLocalPosition"},
         {"Shoot", "ResetShoot", "DrawLines", "SetLineStart", "SetLineEnd", "SetPreviousPosition"}},
        {"PlayerShootController", {"Left", "Right"}, {"Shoot_Blue_Hand", "Shoot_Red_Hand"}},
        {"HandGrapper", {"stickedHandle", "controller"}, {"ReleaseManual"}},
        {"Joystick",
         {"joypressed",    "handleRange", "deadZone",    "axisOptions", "snapX",
          "snapY",         "background",  "handle",      "ownRect",     "hostCanvas",
          "pointerCamera", "stickInput",  "Horizontal",  "Vertical",    "Direction",
          "HandleRange",   "DeadZone",    "AxisOptions", "SnapX",       "SnapY"},
         {}},
        {"FirstPersonController",
         {"m_JumpSpeed", "m_StickToGroundForce", "m_GravityMultiplier", "m_JumpSound",
          "m_LandSound", "joy", "m_JumpRequested", "m_MoveVelocity", "m_WasGrounded", "m_InJump",
          "m_LastCollisionFlags"},
         {"Jump"}},
        {"CameraMovement",
         {"pcControl", "Crouch", "joy", "firstPerson", "characterBody", "cameraHolder",
          "isCrouched", "lookSensitivity", "standJumpSpeed"},
         {"CrouchPlayer", "StandPlayer"}},
        {"Player_Event", {"OnActive", "OnDeactive"}, {}},
        {"Item", {"isGetable", "id", "count", "name", "msg"}, {}},
        {"PlayerCollection",
         {"Items", "debugUpdateRemove", "debugRemoveId"},
         {"AddItem", "Remove", "Get"}},
    };
    for (const Case& c : cases) {
        const TypeInfo* t = TypeRegistry::global().find(c.type);
        // Stops the test, because t is dereferenced below; rows after a missing type are not
        // reached.
        ASSERT_NE(t, nullptr) << c.type;
        // These checks carry on after a failure, so one run reports every missing name of a type.
        for (const char* f : c.fields)
            EXPECT_NE(t->findField(f), nullptr) << c.type << "." << f;
        for (const char* m : c.methods)
            EXPECT_NE(t->findMethod(m), nullptr) << c.type << "." << m;
    }
}

} // namespace
} // namespace tether
