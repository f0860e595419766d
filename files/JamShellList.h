#pragma once
// TJamShellList: the open dialog's file list. It shows one folder of the file system (or the
// "Computer" view: the file system root and the mounted network shares) as a list (view style
// 2) or as a report with columns (view style 3). Folders are always listed; files only when
// their name matches one of the filter's patterns, compared without regard to case as on
// Windows; symbolic links, which stand in for shortcuts here, are listed whatever the filter.
//
// The folder is read by the file system model in the background: items appear after the
// folder was set, once the model has read it (Loaded). Paths are absolute, with "/".

#include "platform/core/Object.h"

#include <QRegularExpression>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <QWidget>
#include <functional>

class QAbstractItemView;
class QFileSystemModel;
class QListView;
class QStandardItemModel;
class QTreeView;

namespace tarn {

// Passes folders and symbolic links, and files matching the patterns.
class TShellListFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void SetPatterns(const QStringList& patterns);
    bool ShowHints = false;

    QVariant data(const QModelIndex& index, int role) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QList<QRegularExpression> patterns_;
};

class TJamShellList : public QWidget {
    Q_OBJECT
public:
    explicit TJamShellList(QWidget* parent = nullptr);

    static constexpr int vsList = 2;
    static constexpr int vsReport = 3;

    // The folder shown; empty for the "Computer" view.
    const QString& Folder() const { return folder_; }
    // Shows an existing folder (false, and nothing changes, for any other path).
    bool SetFolder(const QString& path);
    void ShowComputer();
    bool IsComputer() const { return folder_.isEmpty(); }
    // The model has read the folder shown.
    bool Loaded() const;

    // Patterns separated by ";" ("*.tif;*.tiff;*.lnk"); "*" or empty lists every file.
    const QString& Filter() const { return filter_; }
    void SetFilter(const QString& filter);

    int ViewStyle() const { return viewStyle_; }
    void SetViewStyle(int style);
    // The width of the list view's columns (view style 2).
    void SetColumnWidth(int width);
    int ColumnWidth() const { return columnWidth_; }
    void SetShowHints(bool show);
    bool ShowHints() const { return filterModel_->ShowHints; }

    // The items shown, by name, in their order.
    QStringList ItemNames() const;
    // The full path of the selected item; empty without a selection.
    QString SelectedPath() const;
    bool HasSelection() const { return !SelectedPath().isEmpty(); }
    // Selects the item of the folder shown whose path equals `path` without regard to case;
    // false when there is none.
    bool SelectPath(const QString& path);
    void ClearSelection();

    QAbstractItemView* CurrentView() const;
    QListView* ListView() const { return listView_; }
    QTreeView* ReportView() const { return reportView_; }

    // Double click or Enter on an item (the list's default command).
    std::function<void()> OnDefaultCommand;
    // A mouse button released on the list, unless the release ends a double click.
    std::function<void()> OnMouseUp;
    // The shown view's current item changed, by keys, typing, the mouse or SelectPath.
    std::function<void()> OnSelectionChange;
    TNotifyEvent OnResize;

signals:
    // The model has read a folder (the one shown once Loaded answers true).
    void FolderLoaded(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowModelRoot();
    // A view's selection model is replaced with its model: each new one is watched.
    void WatchSelection(QAbstractItemView* view);
    void CurrentItemChanged();
    QModelIndex CurrentIndex() const;
    QString PathOf(const QModelIndex& viewIndex) const;

    QFileSystemModel* fileModel_;
    TShellListFilter* filterModel_;
    QStandardItemModel* computerModel_;
    QListView* listView_;
    QTreeView* reportView_;
    QString folder_;
    // Folders the model has read.
    QSet<QString> loaded_;
    QString filter_ = QStringLiteral("*");
    int viewStyle_ = vsReport;
    int columnWidth_ = 0;
    bool doubleClicking_ = false;
};

} // namespace tarn
