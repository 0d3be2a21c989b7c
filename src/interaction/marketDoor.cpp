/*
 * Runs a door that stays locked until its key is taken. Init() puts a key component on the key
 * object and on the hand object, and their completion events lead back to this door. ShowMessage()
 * and ButtonClick() choose what to do from keyTaken() and isActionComplete, and the armed button
 * calls DoAnimation(). That starts the clip and, if it did start, bursts the glass; the clip's
 * callback is what marks the door open.
 */
#include "interaction/marketDoor.h"

#include "flow/GameManager.h"
#include "interaction/Door.h"
#include "interaction/InteractableUI.h"
#include "interaction/Key.h"
#include "interaction/UIManager.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/anim/ClipTransition.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/gfx/MeshRenderer.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/TypeRegistry.h"
#include "player/PlayerShootController.h"
#include "ui/btnClicker.h"

namespace tether {

namespace {
// Adds a key with its message to `holder` and calls `onTaken` when it is taken.
Ref<tether::Key> addOwnedKey(GameObject& holder, const char* message, Ref<marketDoor> owner,
                             void (*onTaken)(marketDoor&)) {
    // The qualified name means the component class; inside marketDoor, plain Key is the scene
    // object that holds it.
    tether::Key& key = holder.addComponent<tether::Key>();
    key.msg = message;
    key.CheckEventIntialization();
    key.OnComplete.addListener([owner, onTaken] {
        if (owner) onTaken(*owner);
    });
    return Ref<tether::Key>(&key);
}
} // namespace

void marketDoor::Init() {
    Ref<marketDoor> self(this);
    // The lambdas capture nothing, so they convert to the plain function pointer that
    // addOwnedKey() takes. Being written inside a member function, they may call the private
    // handlers.
    marketKey =
        addOwnedKey(*Key, "Get a Key Market", self, [](marketDoor& d) { d.OnMarketKeyTaken(); });
    handKey = addOwnedKey(*Hand, "Get Bule Hand", self, [](marketDoor& d) { d.OnHandTaken(); });
}

void marketDoor::OnMarketKeyTaken() {
    // The object is switched off and not destroyed, because keyTaken() goes on reading the flag of
    // the key component on it.
    if (marketKey) marketKey->gameObject().setActive(false);
}

void marketDoor::OnHandTaken() {
    GameManager* manager = GameManager::instance.get();
    GameObject* player = manager ? manager->Player.get() : nullptr;
    auto* hands = player ? player->getComponent<PlayerShootController>() : nullptr;
    if (hands && hands->Left.parent)
        hands->Left.parent->setActive(true);
    else
        Log::error("Market door " + gameObject().path() + " finds no blue hand on the player");
    // Runs on both paths, so the hand leaves the market even when the player's hand could not be
    // switched on.
    if (handKey) handKey->gameObject().setActive(false);
}

bool marketDoor::keyTaken() const {
    return marketKey && marketKey->isActionComplete;
}

void marketDoor::ShowMessage(UIManager* manager) {
    if (keyTaken()) {
        if (isActionComplete) return;
        if (InteractableUI* box = messageBoxOf(manager)) {
            box->ShowMsg();
            box->SetUIDetails(msg);
        }
        return;
    }
    // ResetMessage() takes no argument, so the manager is kept here for the delayed hide. A second
    // showing 2 s after the first is therefore hidden 1 s later.
    lastManager = manager;
    InteractableUI* box = messageBoxOf(manager);
    if (!box) return;
    box->ShowMsg();
    box->SetUIDetails(needKeyMsg);
    // The hide comes 3 s after the first showing, however often it is shown.
    if (!isInvoking("ResetMessage")) invoke("ResetMessage", 3.0f);
}

void marketDoor::HideMessage(UIManager* manager) {
    if (InteractableUI* box = messageBoxOf(manager)) box->HideMsg();
}

void marketDoor::ButtonClick(UIManager* manage) {
    if (!keyTaken() || isActionComplete) return;
    btnClicker* button = messageButtonOf(manage);
    if (!button) return;
    Ref<marketDoor> self(this);
    Ref<UIManager> ui(manage);
    // The button may be pressed long after arming, so both objects are held as Refs. The door is
    // tested again after DoAnimation() because that call runs code outside this lambda.
    button->onClick.addListener([self, ui] {
        if (!self) return;
        self->DoAnimation();
        if (self) self->HideMessage(ui.get());
    });
}

void marketDoor::ResetMessage() {
    if (InteractableUI* box = messageBoxOf(lastManager.get())) box->HideMsg();
}

void marketDoor::DoAnimation() {
    Ref<marketDoor> self(this);
    // The market door plays its bare clip, which takes over at once.
    bool started = playDoorClip(*animator, doorAnimation, false, [self] {
        if (self) self->isActionComplete = true;
    });
    // A refused start must not burst the glass, or a second press during the clip would push the
    // shards again.
    if (started) burstGlass();
}

void marketDoor::burstGlass() {
    if (!Glass) return;
    for (Rigidbody* body : Glass->getComponentsInChildren<Rigidbody>()) {
        if (auto* renderer = body->getComponent<MeshRenderer>()) renderer->setEnabled(true);
        // Has to precede the impulse, since forces do not move a kinematic body.
        body->setIsKinematic(false);
        // The push runs along the shard's own right axis with a random strength from 3 to 7. As an
        // impulse it is divided by mass: 6 on a body of mass 2 changes its speed by 3.
        body->addForce(body->transform().right() * Random::range(3.0f, 7.0f), ForceMode::Impulse);
    }
    // The whole pane is hidden once the shards are visible and moving; it is found by this exact
    // child name.
    if (Transform* pane = Glass->transform().find("@Glass (single mesh)"))
        pane->gameObject().setActive(false);
}

void marketDoor::reflect(TypeBuilder<marketDoor>& t) {
    t.field("isActionComplete", &marketDoor::isActionComplete)
        .field("msg", &marketDoor::msg)
        .field("Glass", &marketDoor::Glass)
        .field("animator", &marketDoor::animator)
        .field("doorAnimation", &marketDoor::doorAnimation)
        .field("Key", &marketDoor::Key)
        .field("Hand", &marketDoor::Hand)
        .method("DoAnimation", &marketDoor::DoAnimation)
        .method("ShowMessage", &marketDoor::ShowMessage)
        .method("HideMessage", &marketDoor::HideMessage)
        .method("ButtonClick", &marketDoor::ButtonClick)
        .method("ResetMessage", &marketDoor::ResetMessage);
}

} // namespace tether
