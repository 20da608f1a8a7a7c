/*
 * Keeps one cross-promotion panel alive across scenes and lends it the back key while it is open.
 * ShowSmartMoreApp saves the back status that HideSmartMoreApp puts back. Entries open their store
 * link when clicked, and a small test component drives the panel from the keyboard.
 */
#include "services/MoreAppController.h"

#include "platform/core/Application.h"
#include "platform/input/Input.h"
#include "services/FirebaseTracking.h"
#include "store/ScreenState.h"

// --- the panel --------------------------------------------------------------------------------
void MoreAppController::Awake() {
    // A second controller, as when its scene loads again, removes itself and leaves the first in
    // charge.
    if (MoreAppController* current = instance.get(); current && current != this && !current->IsDestroyed()) {
        Destroy(gameObject);
        return;
    }
    instance = this;
    DontDestroyOnLoad(transform->root()->gameObject);
}

void MoreAppController::OnDestroy() {
    // A discarded duplicate also gets here and must not clear the live instance.
    if (instance.get() == this) {
        instance.reset();
        isShowing = false;
    }
}

void MoreAppController::ShowSmartMoreApp() {
    if (!isLoaded) return;
    SmartMoreApp->SetActive(true);
    // Saved only on the first show: a repeated call would store kMoreApps itself, and closing
    // would restore that.
    if (!isShowing) backStatusBefore_ = BackDeviceGameState::status;
    isShowing = true;
    BackDeviceGameState::status = BackStatus::kMoreApps;  // the back key closes the panel now
    Analytics::CustomEvent("show_more_app");
}

void MoreAppController::HideSmartMoreApp() {
    bool wasShowing = isShowing;
    isShowing = false;
    SmartMoreApp->SetActive(false);
    // Leaves the status alone if another layer has changed it since.
    if (wasShowing && BackDeviceGameState::status == BackStatus::kMoreApps)
        BackDeviceGameState::status = backStatusBefore_;
    Analytics::CustomEvent("close_more_app");
}

// --- an entry ---------------------------------------------------------------------------------
void AdsItem::ImageClick() {
    if (AppStoreUrl.empty()) return;
    Application::OpenURL(AppStoreUrl);  // the system's opener, never a shell
    Analytics::CustomEvent("click_more_app");
    Analytics::CustomEvent("click_more_app", {{"app_link", AppStoreUrl}});
}

void AdsItem::Update() {
    // isdone limits this to the first frame after loading.
    if (!isdone && isLoaded) {
        Loading->SetActive(false);
        isdone = true;
    }
}

// --- the test component -----------------------------------------------------------------------
void TestMoreApp::Update() {
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    if (moreAppView->activeSelf())
        moreAppView->SetActive(false);
    else
        Application::Quit();
}

void TestMoreApp::ShowMoreApp() {
    if (MoreAppController* c = MoreAppController::instance.get()) c->ShowSmartMoreApp();
    isShowedMoreAppInHome = true;
}
