/*
 * Fills the checklist screen with randomly chosen rows. Awake keeps a pool of template indexes,
 * removes each one as it is drawn so that none repeats, and copies the drawn template under the
 * content object.
 */
#include "game/hud/DailyChecklistManager.h"

#include "game/hud/DailyChecklistHolder.h"
#include "game/mart/SoundManager.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

PLUMBURY_REGISTER_COMPONENT(DailyChecklistManager)

void DailyChecklistManager::Fields(FieldVisitor& v) {
    v("timerTMP", timerTMP);
    v("contentTransform", contentTransform);
    v("progressImage", progressImage);
    v("easyList", easyList);
    v("mediumList", mediumList);
    v("hardList", hardList);
    v("rowSpacing", rowSpacing);
}

void DailyChecklistManager::RegisterMethods(MethodTable& t) {
    t.Bind("OnPressCloseButton", &DailyChecklistManager::OnPressCloseButton);
}

void DailyChecklistManager::Awake() {
    // The pool holds positions in easyList, not templates, so drawing from it leaves the editor's
    // list intact.
    indexList.clear();
    for (int i = 0; i < static_cast<int>(easyList.size()); ++i) indexList.push_back(i);
    if (easyList.size() < static_cast<size_t>(kRows))
        Log::Error(Format("{0}: easyList holds {1} row templates, fewer than {2}; only those are shown", Name(),
                          static_cast<int>(easyList.size()), kRows));
    GameObject* content = contentTransform.Get();
    Transform* parent = content ? &content->transform : &transform();
    for (int n = 0; n < kRows && !indexList.empty(); ++n) {
        randomIndex = Random::Range(0, static_cast<int>(indexList.size()));
        // The random number is a place in the pool and must be turned into a template index before
        // the erase. From {0, 1, 2, 3, 4} a draw of 2 picks template 2 and leaves {0, 1, 3, 4},
        // where another 2 picks template 3.
        const size_t pick = static_cast<size_t>(indexList[static_cast<size_t>(randomIndex)]);
        indexList.erase(indexList.begin() + randomIndex);
        const DailyChecklistHolder* original = easyList[pick].Get();
        // An unset entry still uses up one of the kRows turns, so the screen shows one row fewer.
        if (!original) {
            Log::Error(Format("{0}: easyList entry {1} is not set", Name(), static_cast<int>(pick)));
            continue;
        }
        GameObject* made = Instantiate(original->gameObject(), parent);
        if (!made) continue;
        // Placement counts the rows already made, not the turns, so a skipped entry leaves no gap.
        // With a spacing of 140 the third row sits at -280.
        if (auto* rect = made->GetComponent<RectTransform>())
            rect->SetAnchoredPosition({0, -rowSpacing * static_cast<float>(rows_.size())});
        made->SetActive(true);
        rows_.emplace_back(made->GetComponent<DailyChecklistHolder>());
    }
    if (Image* bar = progressImage.Get()) bar->SetFillAmount(0);
}

void DailyChecklistManager::OnPressCloseButton() {
    SoundManager::PlayCancelSfx();
    gameObject().SetActive(false);
}
