/*
 * Fills a folder combo with the computer entry, the shown folder's ancestors and the recent
 * folders, keeping each path in the item's data so that a pick can be reported whatever its
 * caption says.
 */
#include "files/TarnJamShellCombo.h"

#include "widgets/HandlerGuard.h"

#include <QDir>
#include <QFileIconProvider>

namespace tarn {

namespace {

constexpr int kComboPathRole = Qt::UserRole + 7;
constexpr int kComputerImage = 0;
constexpr int kFolderImage = 1;

} // namespace

TTarnJamShellCombo::TTarnJamShellCombo(QWidget* parent) : TComboBoxEx(parent)
{
    const QFileIconProvider icons;
    Images = {icons.icon(QFileIconProvider::Computer).pixmap(16).toImage(),
              icons.icon(QFileIconProvider::Folder).pixmap(16).toImage()};
    IndentWidth = 12;
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        // Choices are ignored while ShowFolder rebuilds the items.
        if (!filling_ && OnFolderChosen)
            RunHandler([&] { OnFolderChosen(ItemPath(index)); });
    });
}

void TTarnJamShellCombo::ShowFolder(const QString& folder, const QStringList& recent)
{
    filling_ = true;
    clear();
    AddItem(QStringLiteral("Computer"), 0, kComputerImage, std::nullopt);
    setItemData(0, QString(), kComboPathRole);
    int current = 0;
    if (!folder.isEmpty()) {
        QStringList chain;
        // Climbs from the folder to the root, putting each parent in front: "/jobs/A" gives "/",
        // "/jobs", "/jobs/A". A failing cdUp ends the climb too.
        for (QDir dir(folder);;) {
            chain.prepend(dir.absolutePath());
            if (dir.isRoot() || !dir.cdUp())
                break;
        }
        for (int level = 0; level < chain.size(); ++level) {
            const QString& path = chain[level];
            // The root has no name of its own, so its path is the caption.
            const QString caption = level == 0 ? path : QDir(path).dirName();
            AddItem(caption, level + 1, kFolderImage, std::nullopt);
            setItemData(count() - 1, path, kComboPathRole);
        }
        // Taken before the recent folders are added, while the last item is still the shown
        // folder.
        current = count() - 1;
    }
    for (const QString& path : recent) {
        AddItem(QDir::toNativeSeparators(path), 0, kFolderImage, std::nullopt);
        setItemData(count() - 1, path, kComboPathRole);
    }
    setCurrentIndex(current);
    filling_ = false;
}

QString TTarnJamShellCombo::ItemPath(int index) const
{
    return itemData(index, kComboPathRole).toString();
}

void TTarnJamShellCombo::paintEvent(QPaintEvent* event)
{
    TComboBoxEx::paintEvent(event);
    if (OnAfterPaint)
        OnAfterPaint(nullptr);
}

} // namespace tarn
