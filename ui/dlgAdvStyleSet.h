#pragma once
// TdlgAdvStyleSet: the "Style Sets" dialog around the style-set editor frame, run by the style
// set (TTarnAdvStyleSet::Execute through its EditorFactory, see MakeStyleSetEditor). OK writes
// the tree back into the list; Cancel leaves the list untouched. "Backup" and "Restore" fire
// OnBackup and OnRestore, which the style set answers.

#include "widgets/StyleSetHooks.h"
#include "widgets/dlgAdvBasePanelNP.h"

namespace tarn {

class TfrmAdvStyleSet;

class TdlgAdvStyleSet : public TdlgAdvBasePanelNP, public IStyleSetEditor {
    Q_OBJECT
public:
    explicit TdlgAdvStyleSet(QWidget* parent = nullptr);
    ~TdlgAdvStyleSet() override;

    TfrmAdvStyleSet* StyleFrame = nullptr;
    TTarnAdvGlowButton* btnHelp = nullptr;
    TTarnAdvGlowButton* btnBackup = nullptr;
    TTarnAdvGlowButton* btnRestore = nullptr;

    TNotifyEvent OnBackup;
    TNotifyEvent OnRestore;

    TdlgAdvBaseNP* EditorForm() override { return this; }
    void SetSetList(TStyleStringList* list) override;
    void SetStyleImages(TImageList* images) override;
    void SetTreeImages(TImageList* images) override;
    void SetSelectColorDialog(TSelectColorDlg* dialog) override;
    void Initialize() override;
    int StyleIndex() const override;
    void SetStyleIndex(int index) override;
    bool StylesChanged() const override;
    void SetOnBackup(TNotifyEvent handler) override { OnBackup = std::move(handler); }
    void SetOnRestore(TNotifyEvent handler) override { OnRestore = std::move(handler); }

protected:
    void FormShow() override;
    void pnlButtonsResize(TObject* sender) override;

private:
    void btnOKClick();
};

// The factory the style set runs its editor through.
IStyleSetEditor* MakeStyleSetEditor(QWidget* owner);

} // namespace tarn
