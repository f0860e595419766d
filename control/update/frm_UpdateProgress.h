#pragma once
// Tfrm_UpdateProgress: "Download Progress", shown (not modal) while an update file downloads.
// Progress writes "Downloaded <position> of <maximum> KB." and lets pending events run, so
// the Cancel button can be pressed during the download; the downloader reads Cancel after
// each block.

#include <QDialog>
#include <string>

class QProgressBar;

namespace tarn {

class TAdvFormStyler;
class TTarnAdvGlowButton;
class TTarnAdvLabel;

class Tfrm_UpdateProgress : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_UpdateProgress(QWidget* parent = nullptr);

    TTarnAdvLabel* lblFileName;
    TTarnAdvLabel* lblProgress;
    QProgressBar* pbDownload;
    TTarnAdvGlowButton* btnCancel;
    TAdvFormStyler* afsProgress;
    int HelpContext = 0;

    void SetFileName(const std::string& fileName);
    // Kilobytes; only a size above 0 becomes the bar's maximum.
    void SetFileSize(int kilobytes);
    void SetProgress(int kilobytes);
    bool Cancel() const { return fCancel; }

    // A new screen resolution: the form takes the suggested rectangle.
    void HandleDpiChanged(const QRect& suggested);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ArrangeControls();

    bool fCancel = false;
    bool screenHooked_ = false;
};

} // namespace tarn
