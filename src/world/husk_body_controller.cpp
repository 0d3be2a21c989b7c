/*
 * Runs the monster as a repeating chase that collisions and level events can interrupt.
 * m_isChasing and the agent's enabled state are switched together: contact and both routines turn
 * them off, and only the relocation turns them on again. The repeating call goes on while the
 * chase is off, and ChasePlayer() then returns at once.
 */
#include "world/husk_body_controller.h"

#include "flow/GameManager.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/anim/ClipTransition.h"
#include "platform/core/Contact.h"
#include "platform/core/Log.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/reflect/TypeRegistry.h"

namespace tether {

namespace {
constexpr float kFade = 0.5f; // a full cross-fade between the monster's clips
}

void husk_body_controller::playUnlessPlaying(ClipTransition* clip) {
    // Skipping a clip that is already playing keeps it from restarting at every chase step.
    if (clip && !animator->isPlaying(*clip)) animator->play(*clip, kFade);
}

void husk_body_controller::turnPlayerToMe() {
    m_playerTransform->lookAt(transform().position());
}

void husk_body_controller::start() {
    playUnlessPlaying(idle);
    m_gameManager = GameManager::instance;
    // Must be set before turnPlayerToMe() and the first ChasePlayer(), which both use it
    // unchecked.
    m_playerTransform = &m_gameManager->Player->transform();
    m_isChasing = true;
    if (useLookAt) turnPlayerToMe();
    // First step after 2 s, then at 7 s, 12 s and so on.
    invokeRepeating("ChasePlayer", 2.0f, 5.0f);
}

// Cancelled for good: nothing schedules the chase again.
void husk_body_controller::onDisable() {
    cancelInvoke("ChasePlayer");
}

void husk_body_controller::ChasePlayer() {
    if (!m_isChasing) return;
    playUnlessPlaying(walk);
    // The destination is a snapshot; the agent heads for it until the next step gives a newer one.
    if (agent->enabled()) agent->SetDestination(m_playerTransform->position());
}

void husk_body_controller::onCollisionEnter(const Collision& collision) {
    if (!collision.gameObject || !collision.gameObject->compareTag("Player")) return;
    Log::info("Mission Failed");
    m_gameManager->ShowLevelFailed();
    agent->setEnabled(false);
    // Without this the next chase step would put the walk clip back over the idle one.
    m_isChasing = false;
    playUnlessPlaying(idle);
}

void husk_body_controller::SetSpecificPosition(Transform* deathPoint) {
    startRoutine(deathRoutine(deathPoint));
}

void husk_body_controller::SetSpecificPosition2(Transform* Point) {
    startRoutine(relocationRoutine(Point));
}

void husk_body_controller::OnHandHit() {
    Log::info("Player Hand Hit Monster Apply Damage");
}

// The point is a by-value Ref, so the coroutine keeps its own copy across the wait.
Routine husk_body_controller::deathRoutine(Ref<Transform> deathPoint) {
    agent->setEnabled(false);
    m_isChasing = false;
    co_await waitSeconds(0.4);
    transform().setPosition(deathPoint->position());
    transform().setRotation(deathPoint->rotation());
    turnPlayerToMe();
    // Completion is reported only when the death clip starts here, so a second call during that
    // clip does not report it again.
    if (death && !animator->isPlaying(*death)) {
        animator->play(*death, kFade);
        m_gameManager->ShowLevelComplete();
    }
}

Routine husk_body_controller::relocationRoutine(Ref<Transform> point) {
    // The agent is off while the position is set directly, and comes back only after the second
    // wait.
    agent->setEnabled(false);
    m_isChasing = false;
    co_await waitSeconds(0.4);
    transform().setPosition(point->position());
    transform().setRotation(point->rotation());
    co_await waitSeconds(0.4);
    agent->setEnabled(true);
    m_isChasing = true;
    // Called directly so the chase resumes now instead of up to 5 s later at the next repeat.
    ChasePlayer();
}

void husk_body_controller::reflect(TypeBuilder<husk_body_controller>& t) {
    t.field("useLookAt", &husk_body_controller::useLookAt)
        .field("agent", &husk_body_controller::agent)
        .field("animator", &husk_body_controller::animator)
        .field("idle", &husk_body_controller::idle)
        .field("walk", &husk_body_controller::walk)
        .field("death", &husk_body_controller::death)
        .property("isChasing", &husk_body_controller::isChasing)
        .method("ChasePlayer", &husk_body_controller::ChasePlayer)
        .method("SetSpecificPosition", &husk_body_controller::SetSpecificPosition)
        .method("SetSpecificPosition2", &husk_body_controller::SetSpecificPosition2)
        .method("OnHandHit", &husk_body_controller::OnHandHit);
}

} // namespace tether
