#pragma once

#include "controls/ControlsLog.h"
#include "controls/TwoFaceTexts.h"

#include "platform/ui/ControlSupport.h"
#include "platform/ui/IRenderTarget.h"
#include "platform/ui/SWindow.h"

#include <string>

namespace SOUI {

// What the program's check and radio buttons add to the toolkit's check box
// or radio box (`Base`): the skin ("skin", eight states: SkinIndexFromState)
// covers the whole control with the caption centred over it; caption, tooltip and text colour
// follow the check state as TwoFaceTexts describes; the control is
// focusable and has no focus image until "focusSkin" names one; its desired
// size is the skin's when the skin has one.
template <class Base>
class TwoFaceButton : public Base {
public:
    TwoFaceButton()
    {
        this->SetTextMode(DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        this->SetFocusable(true);
    }

    [[nodiscard]] bool SetAttribute(std::string_view name, std::string_view value, bool loading = false) override
    {
        static constexpr SAttributeEntry<TwoFaceButton> kAttributes[] = {
            {"focusSkin",
             [](TwoFaceButton& b, std::string_view v, bool) {
                 SSkinObjBase* skin = controls::FindSkin(v);
                 if (!skin) {
                     QV_LOG_ERROR("focus skin not in the skin table: " + std::string(v));
                     return false;
                 }
                 b.SetOwnFocusSkin(skin);
                 return true;
             }},
        };
        if (std::optional<bool> taken = SetFromTable(kAttributes, *this, name, value, loading))
            return *taken;
        if (faces_.SetAttribute(*this, name, value))
            return true;
        return Base::SetAttribute(name, value, loading);
    }

    CSize GetDesiredSize(int wid, int hei) override
    {
        if (SSkinObjBase* skin = this->GetSkin()) {
            const CSize size = skin->GetSkinSize();
            if (size.cx != 0 && size.cy != 0)
                return size;
        }
        return SWindow::GetDesiredSize(wid, hei);
    }

    // Translates the two faces again after the translator changed.
    void OnLanguageChanged()
    {
        faces_.Retranslate(*this);
        this->Invalidate();
    }

    const TwoFaceTexts& Faces() const { return faces_; }
    SSkinObjBase* GetOwnFocusSkin() const { return ownFocusSkin_; }
    void SetOwnFocusSkin(SSkinObjBase* skin) { ownFocusSkin_ = skin; }

protected:
    void OnPaint(IRenderTarget& rt) override
    {
        if (SSkinObjBase* skin = this->GetSkin())
            skin->DrawByIndex(rt, this->GetClientRect(), skin->StateIndex(this->GetState()));
        if (!this->GetWindowText().empty())
            this->DrawText(rt, this->GetWindowText(), GetTextRect(), this->GetTextMode());
    }

    void OnStateChanged(DWORD oldState, DWORD newState) override
    {
        const bool was = (oldState & WndState_Check) != 0;
        const bool now = (newState & WndState_Check) != 0;
        if (was != now)
            faces_.ApplyState(*this, now);
        Base::OnStateChanged(oldState, newState);
    }

    void DrawFocus(IRenderTarget& rt) override
    {
        if (ownFocusSkin_)
            ownFocusSkin_->DrawByIndex(rt, this->GetClientRect(), 0);
        else
            SWindow::DrawFocus(rt);
    }

    CRect GetTextRect() const override { return this->GetClientRect(); }

private:
    TwoFaceTexts faces_;
    SSkinObjBase* ownFocusSkin_ = nullptr;
};

} // namespace SOUI
