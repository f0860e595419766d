#pragma once
// Host scripts run end to end, each by a takeoff-host process of its own in the test's folder,
// and what they print and save read back.

#include "tests/tools/HostTestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <fstream>
#include <string>
#include <vector>

namespace tarn::testing_support {

class THostScriptTest : public ::testing::Test {
protected:
    // Runs `text` as the script `name` of the test's folder; its printed lines.
    std::vector<std::string> Run(const std::string& name, const std::string& text)
    {
        const std::string script = folder.File(name);
        std::ofstream(script) << text;
        last = folder.RunScript(script);
        EXPECT_EQ(0, last.ExitCode) << last.Err;
        return folder.Lines(last.Out);
    }

    // The printed values of every line of a statement, in order.
    static std::vector<std::string> Values(const std::vector<std::string>& lines,
                                           const std::string& statement)
    {
        std::vector<std::string> values;
        for (const std::string& line : lines)
            if (line.rfind(statement + " -> ", 0) == 0)
                values.push_back(line.substr(statement.size() + 4));
        return values;
    }

    // The printed value of the n-th (from 0) line of a statement.
    static std::string Value(const std::vector<std::string>& lines, const std::string& statement,
                             int n = 0)
    {
        const std::vector<std::string> values = Values(lines, statement);
        return n < static_cast<int>(values.size()) ? values[static_cast<size_t>(n)]
                                                   : "<no line for " + statement + ">";
    }

    // The workbook `book` of the test's folder.
    QJsonObject ReadBook(const std::string& book) const
    {
        QFile file(QString::fromStdString(folder.File(book)));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << book;
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    // The saved workbook's cell `ref`.
    QJsonObject SavedCell(const std::string& book, const std::string& ref) const
    {
        for (const QJsonValue cell : ReadBook(book).value("cells").toArray())
            if (cell.toObject().value("ref").toString().toStdString() == ref)
                return cell.toObject();
        ADD_FAILURE() << "no cell " << ref << " in " << book;
        return {};
    }

    THostFolder folder;
    THostRun last;
};

} // namespace tarn::testing_support
