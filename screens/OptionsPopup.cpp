// The options screen's popups (the help text with its support button, the support resolution) and
// the touch scrolling of the help text.
#include <algorithm>

#include "app/flow/SceneHelpers.h"
#include "app/startup/CommonSounds.h"
#include "data/state/Globals.h"
#include "moblib/MobLibGlobals.h"
#include "moblib/services/MobPurge.h"
#include "moblib/sound/MobSound.h"
#include "moblib/sprites/MobSprite.h"
#include "moblib/ui/MobButton.h"
#include "moblib/ui/MobClippingNode.h"
#include "moblib/ui/MobDesignSpace.h"
#include "moblib/ui/MobMenu.h"
#include "moblib/ui/MobPosition.h"
#include "moblib/ui/MobShadowLabelBMFont.h"
#include "platform/engine/Director.h"
#include "platform/engine/Touch.h"
#include "screens/Options.h"
#include "screens/SupportMail.h"

namespace {

// The popup is laid out in a 1024 by 768 design space with y measured from the top, and these two
// values are its middle.
constexpr int kCenterX = 512;
constexpr int kCenterY = 384;
constexpr int kOverlayDepth = 4999;
constexpr int kWindowDepth = 5000;
constexpr int kClipDepth = 5001;
// Orders the title and text inside the clipping node's container, unlike the other depths, which
// order the popup's parts within the layer.
constexpr int kLabelDepth = 5003;
constexpr int kButtonDepth = 5500;
constexpr int kScrollStart = 8;       // scroll limit before the labels are measured
constexpr int kScrollThreshold = 16;  // vertical travel before a drag scrolls
constexpr float kTitleBand = 32.0f;   // the title's line height over text at the top
constexpr float kButtonGap = 6.0f;    // between the scrolling text and the buttons under it

int Truncate(float v) {
    return static_cast<int>(v);
}

// The x of a label by its anchor's x: the window's left inset edge, its centre, or its right inset edge.
int LabelX(float anchorX, int width, float scale) {
    // With a width of 800 and a scale of 1.2 the inset is 14.4, cut to 14, so a left label starts
    // at 512 - 400 + 14 = 126 and a right one ends at 898.
    const int inset = Truncate(12.0f * scale);
    if (anchorX == 0.0f) return kCenterX - width / 2 + inset;
    if (anchorX == 0.5f) return kCenterX;
    return kCenterX + width / 2 - inset;
}

// Uses the same exact comparisons as LabelX, so the lines of a text are aligned to the side its
// anchor stands on. Keep the two in step.
eng::TextAlignment Alignment(float anchorX) {
    if (anchorX == 0.0f) return eng::TextAlignment::Left;
    if (anchorX == 0.5f) return eng::TextAlignment::Center;
    return eng::TextAlignment::Right;
}

// The label comes back without a parent and the caller must add it. A missing font name, a missing
// text or a failed creation gives null, which CreateMessageBox turns into its own failure.
CMobShadowLabelBMFont* MakeLabel(const char* font, const char* text, const eng::Vec2& anchor,
                                 const eng::Color3B& color, int x, int y) {
    if (!font || !text) return nullptr;
    CMobShadowLabelBMFont* label = CMobShadowLabelBMFont::create(text, MobPath(g_szAppFontDir, font));
    if (!label) return nullptr;
    label->setAlignment(Alignment(anchor.x));
    label->setColor(color);
    MobSetNodePosAnchorScaleCommon(label, x, y, anchor.x, anchor.y, 1.0f, 1.0f);
    return label;
}

// The content size leaves out the label's own scale, so it is multiplied in here. After the title
// has been shrunk, this gives the shrunk height.
float LabelHeight(CMobShadowLabelBMFont* label) {
    return label->getLabel()->getContentSize().height * label->getScaleY();
}

}  // namespace

// Each part is stored in its member as soon as it exists, so that after a false return
// DestroyMessageBox can find and remove what was already added.
bool CSceneOptions::CreateMessageBox(const sPopupParms& parms) {
    // Building over a popup that is still up would overwrite the pointers to its nodes and leave
    // them on the layer.
    DestroyMessageBox();
    const float scale = parms.fWindowScale;

    // 1. The dimming overlay and the window.
    m_pPopupOverlay = CMobSprite::CreateTexture(0, 0, 1024, 768, 0, 0, 0, 160);
    addChild(m_pPopupOverlay, kOverlayDepth);
    m_pPopupWindow = MobAddImage(this, g_szAppImageResDir, parms.pszWindowImage, kCenterX, kCenterY, 0.5f,
                                 0.5f, kWindowDepth, scale);
    if (!m_pPopupWindow) return false;
    const float pixels = eng::Director::instance().getContentScaleFactor();
    // The content size is in engine units and without the window's scale, so both factors are
    // applied: 600 units at a content factor of 1 and a scale of 1.2 make a width of 720.
    const int width = Truncate(m_pPopupWindow->getContentSize().width * pixels * scale);
    const int height = Truncate(m_pPopupWindow->getContentSize().height * pixels * scale);

    // 2. The window in screen pixels, and the clipping region inside it (engine units, bottom-left
    // origin) that the text scrolls in.
    const float sx = MobLib::g_fPosScaleX, sy = MobLib::g_fPosScaleY;
    // onTouchMoved tests the finger against this rectangle, so it has to use the same top-left
    // origin as ScreenPoint.
    m_rcPopupVisible = eng::Rect(static_cast<float>(MobDesignScale(kCenterX - width / 2, sx)),
                                 static_cast<float>(MobDesignScale(kCenterY - height / 2, sy)),
                                 static_cast<float>(MobDesignScale(width, sx)),
                                 static_cast<float>(MobDesignScale(height, sy)));
    const float insetX = 12.0f * scale * sx;
    const float insetTop = 8.0f * scale * sy;
    // Mode 3 reserves 72 more units for its buttons: at a window scale of 1.2 and sy of 1 the
    // bottom inset is 9.6 + 72 = 81.6. Mode 4 gets its room in step 6.
    const float insetBottom = insetTop + (parms.nButtonMode == 3 ? 72.0f * sy : 0.0f);
    const float windowHeight = static_cast<float>(MobLib::g_nHeight);
    // Turns the y axis over: with a screen height of 768, a popup bottom at 700 and an inset of
    // 81.6, the region's lower edge is 768 - 618.4 = 149.6.
    const eng::Rect clip(
        m_rcPopupVisible.origin.x + insetX, windowHeight - (m_rcPopupVisible.maxY() - insetBottom),
        m_rcPopupVisible.size.width - 2.0f * insetX, m_rcPopupVisible.size.height - insetTop - insetBottom);
    m_pPopupClip = CMobClippingNode::create(clip);
    m_pPopupContainer = eng::Node::create();
    if (!m_pPopupClip || !m_pPopupContainer) return false;
    m_pPopupClip->addChild(m_pPopupContainer);
    addChild(m_pPopupClip, kClipDepth);
    // Until the text has been measured this member sums up the content's height; only in step 4
    // does it become the distance the text can scroll.
    m_nScrollLimit = kScrollStart;

    // 3. The title, under the window's top edge.
    const int top = 432 - height / 2;
    m_pPopupTitle =
        MakeLabel(parms.pszTitleFont, parms.pszTitleText, parms.titleAnchor, parms.titleColor,
                  LabelX(parms.titleAnchor.x, width, scale), top - Truncate(parms.titleAnchor.y * 24));
    if (!m_pPopupTitle) return false;
    if (parms.bTextAtTop) {
        // The text starts 24 units under the title's top; a title line taller than that band is
        // shrunk until its capitals end above the text's first line.
        const float fit = kTitleBand / LabelHeight(m_pPopupTitle);
        // Shrinks only: a title 40 high gets the factor 0.8 on both axes, which keeps its
        // proportions, while one of 32 or less stays as it is.
        if (fit < 1.0f)
            m_pPopupTitle->setScale(m_pPopupTitle->getScaleX() * fit, m_pPopupTitle->getScaleY() * fit);
    }
    m_pPopupContainer->addChild(m_pPopupTitle, kLabelDepth);
    // Has to follow the shrinking, or the scroll limit would count the title's full height.
    m_nScrollLimit += Truncate(LabelHeight(m_pPopupTitle));

    // 4. The text, under the title or centred; it scrolls as far as it overflows the clipping region.
    m_pPopupText = MakeLabel(parms.pszTextFont, parms.pszText, parms.textAnchor, parms.textColor,
                             LabelX(parms.textAnchor.x, width, scale), parms.bTextAtTop ? top : kCenterY);
    if (!m_pPopupText) return false;
    m_pPopupContainer->addChild(m_pPopupText, kLabelDepth);
    const int contentHeight = m_nScrollLimit + Truncate(LabelHeight(m_pPopupText));
    // A content height of 940 in a region 500 high can scroll by 440; content that fits gives 0.
    // The content height is kept apart because step 6 may make the region smaller.
    m_nScrollLimit = std::max(0, contentHeight - Truncate(clip.size.height));

    // 5. The buttons.
    const char* first[2] = {nullptr, nullptr};
    const char* second[2] = {nullptr, nullptr};
    int x1 = kCenterX, x2 = 0;
    // Modes 1 and 2 use this row, 48 units above the window's lower edge: 636 for a height of 600.
    // Modes 3 and 4 replace it with an offset that follows the window's scale.
    int y = kCenterY + height / 2 - 48;
    // A mode outside 1 to 4 leaves all the image names null, so the menu is still created but
    // holds no button.
    switch (parms.nButtonMode) {
    case 1:
        first[0] = "buttons/ui_btn_small_okay_up.png", first[1] = "buttons/ui_btn_small_okay_down.png";
        break;
    case 2:
        first[0] = "buttons/ui_btn_small_okay_up.png", first[1] = "buttons/ui_btn_small_okay_down.png";
        second[0] = "buttons/ui_btn_small_cancel_up.png", second[1] = "buttons/ui_btn_small_cancel_down.png";
        x1 = 362, x2 = 640;
        break;
    case 3:
        first[0] = "buttons/ui_btn_small_support_up.png", first[1] = "buttons/ui_btn_small_support_down.png";
        second[0] = "buttons/ui_btn_small_cancel_up.png", second[1] = "buttons/ui_btn_small_cancel_down.png";
        x1 = 320, x2 = 682;
        y = kCenterY + MobDesignScale(172, scale);
        break;
    case 4:
        first[0] = "buttons/ui_btn_rate_up.png", first[1] = "buttons/ui_btn_rate_down.png";
        second[0] = "buttons/ui_btn_not_now_up.png", second[1] = "buttons/ui_btn_not_now_down.png";
        x1 = 320, x2 = 682;
        y = kCenterY + MobDesignScale(172, scale);
        break;
    default:
        break;
    }
    m_pPopupMenu = CMobMenu::createWithItems({});
    if (!m_pPopupMenu) return false;
    // With the menu at the origin, the buttons' positions and bounding boxes are in the layer's
    // coordinates, which step 6 needs to compare them with the clipping region.
    m_pPopupMenu->setPosition(0.0f, 0.0f);
    addChild(m_pPopupMenu, kButtonDepth);
    // The first button is OK, Support or Rate by mode, yet all share one callback, which tells
    // them apart by the screen's state.
    if (first[0]) {
        m_pPopupOkay = MobMakeButton(first[0], first[1], nullptr, x1, y, 0.5f, 0.5f, this,
                                     &CSceneOptions::MsgBoxOkayButtonCallback);
        if (!m_pPopupOkay) return false;
        m_pPopupMenu->addChild(m_pPopupOkay);
    }
    if (second[0]) {
        m_pPopupCancel = MobMakeButton(second[0], second[1], nullptr, x2, y, 0.5f, 0.5f, this,
                                       &CSceneOptions::MsgBoxCancelButtonCallback);
        if (!m_pPopupCancel) return false;
        m_pPopupMenu->addChild(m_pPopupCancel);
    }

    // 6. The two buttons of modes 3 and 4 stand higher than the 72 units kept free at the window's
    // bottom: the text stops above them, not under them, and scrolls that much further.
    if (parms.nButtonMode == 3 || parms.nButtonMode == 4) {
        // Starting from the region's own lower edge means that buttons lying below it change
        // nothing.
        float buttonsTop = clip.minY();
        for (eng::Node* button :
             {static_cast<eng::Node*>(m_pPopupOkay), static_cast<eng::Node*>(m_pPopupCancel)})
            if (button) buttonsTop = std::max(buttonsTop, button->getBoundingBox().maxY() + kButtonGap * sy);
        if (buttonsTop > clip.minY()) {
            // The upper edge stays and the lower one rises: a region from 150 to 650 with
            // buttonsTop at 190 shrinks from 500 to 460, so content 940 high scrolls 480 instead
            // of 440.
            const eng::Rect raised(clip.origin.x, buttonsTop, clip.size.width, clip.maxY() - buttonsTop);
            m_pPopupClip->SetClippingRegion(raised);
            m_nScrollLimit = std::max(0, contentHeight - Truncate(raised.size.height));
        }
    }
    return true;
}

// Works on a complete popup, on one that was half built and on none at all, so callers need not
// check first.
void CSceneOptions::DestroyMessageBox() {
    // Taken before the pointers are cleared, so that the caches are trimmed only when something
    // was really removed.
    const bool wasUp = m_pPopupOverlay || m_pPopupWindow || m_pPopupClip || m_pPopupMenu;
    for (eng::Node* part :
         {static_cast<eng::Node*>(m_pPopupMenu), static_cast<eng::Node*>(m_pPopupClip),
          static_cast<eng::Node*>(m_pPopupWindow), static_cast<eng::Node*>(m_pPopupOverlay)})
        if (part) part->removeFromParent();
    // The container, the labels and the buttons go with the parents they were added to. All
    // pointers are cleared because onTouchMoved and the next call here test them for null.
    m_pPopupOverlay = nullptr;
    m_pPopupWindow = nullptr;
    m_pPopupClip = nullptr;
    m_pPopupContainer = nullptr;
    m_pPopupTitle = nullptr;
    m_pPopupText = nullptr;
    m_pPopupMenu = nullptr;
    m_pPopupOkay = nullptr;
    m_pPopupCancel = nullptr;
    if (wasUp) MobPurgeData(MOB_PURGE_TEXTURES_AND_FONTS);
}

// ---- The popup's buttons ------------------------------------------------------------------------

void CSceneOptions::MsgBoxOkayButtonCallback(eng::Ref*) {
    PlayButtonSound();
    // The state names the popup being answered, since the help text and the support resolution
    // share this callback.
    const int from = m_eState;
    DestroyMessageBox();
    EnableMenu(true);
    if (from == STATE_SHOW_INFO_POPUP_WAIT) {
        // Takes back what OnStateShowInfoPopupEnter switched on, as only the help popup scrolls.
        setTouchEnabled(false);
        // OnStateSupportEnter counts this down before it opens the e-mail.
        m_fTimer = 0.4f;
        m_eState = STATE_SUPPORT_ENTER;
    } else if (from == STATE_SUPPORT_FILE_RESULTS) {
        m_eState = STATE_RATE_ENTER;
    } else {
        m_eState = STATE_IDLE_ENTER;
    }
}

// Declining leads back to the controls from either popup; just the touch handling depends on which
// one was up.
void CSceneOptions::MsgBoxCancelButtonCallback(eng::Ref*) {
    PlayButtonSound();
    const int from = m_eState;
    DestroyMessageBox();
    EnableMenu(true);
    if (from == STATE_SHOW_INFO_POPUP_WAIT) setTouchEnabled(false);
    m_eState = STATE_IDLE_ENTER;
}

// ---- The help popup -----------------------------------------------------------------------------

void CSceneOptions::OnStateShowInfoPopupEnter(float) {
    // The controls under the popup stay off until one of its buttons, or the failure branch below,
    // turns them on again.
    EnableMenu(false);
    // The description holds only a pointer to these characters, so the string has to outlive the
    // CreateMessageBox call.
    const std::string helpText = MobOptionsHelpText();
    const sPopupParms help = {
        "ui_generic_window_big.png",
        "calibri_bold_white_36.fnt",
        "FAQ/HELP",
        eng::Vec2(0.0f, 1.0f),
        eng::Color3B(255, 255, 0),
        "calibri_bold_white_32.fnt",
        helpText.c_str(),
        eng::Vec2(0.0f, 1.0f),
        eng::Color3B(255, 255, 255),
        3,
        true,
        1.2f,
    };
    if (!CreateMessageBox(help)) {
        // A popup that cannot be built leaves the screen usable again.
        DestroyMessageBox();
        EnableMenu(true);
        m_eState = STATE_IDLE;
        return;
    }
    m_bMoved = false;
    setTouchEnabled(true);
    m_eState = STATE_SHOW_INFO_POPUP_WAIT;
}

// Nothing to do per frame: the popup's button callbacks move the state on.
void CSceneOptions::OnStateShowInfoPopupWait(float) {}

// On a screen 768 high, an engine y of 100 becomes 668 from the top.
eng::Vec2 CSceneOptions::ScreenPoint(eng::Touch* pTouch) {
    const eng::Vec2& p = pTouch->getLocation();
    return eng::Vec2(p.x, static_cast<float>(MobLib::g_nHeight) - p.y);
}

// Notes the points in any state; onTouchMoved decides whether the drag counts.
bool CSceneOptions::onTouchBegan(eng::Touch* pTouch) {
    m_ptTouchStart = ScreenPoint(pTouch);
    m_ptTouchLast = m_ptTouchStart;
    return true;
}

void CSceneOptions::onTouchMoved(eng::Touch* pTouch) {
    if (m_eState != STATE_SHOW_INFO_POPUP_WAIT || !m_pPopupContainer) return;
    const eng::Vec2 p = ScreenPoint(pTouch);
    if (!m_rcPopupVisible.containsPoint(p)) return;
    // Measured from where the finger went down, whereas the text moves by the step since the last
    // point. At scale 1, a drag from 400 over 390 to 380 does nothing at 390 and lifts the text by
    // 10 at 380.
    const float travel = p.y - m_ptTouchStart.y;
    const int threshold = MobDesignScale(kScrollThreshold, MobLib::g_fPosScaleY);
    if (travel > threshold || -travel > threshold) {
        // A finger moving up (smaller screen y) lifts the text.
        const float y = m_pPopupContainer->getPositionY() + (m_ptTouchLast.y - p.y);
        // Position 0 shows the start of the text and the scroll limit its end. std::clamp needs a
        // limit that is not negative, which the std::max in CreateMessageBox ensures.
        m_pPopupContainer->setPosition(m_pPopupContainer->getPositionX(),
                                       std::clamp(y, 0.0f, static_cast<float>(m_nScrollLimit)));
        m_bMoved = true;
    }
    // Updated below the threshold too, so the text does not jump by the whole travel once
    // scrolling begins.
    m_ptTouchLast = p;
}

void CSceneOptions::onTouchEnded(eng::Touch*) {}

void CSceneOptions::onTouchCancelled(eng::Touch*) {}
