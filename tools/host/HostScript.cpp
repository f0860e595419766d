/*
 * Turns one line of a host script into one call on the session and one printed line. Run trims the
 * line, passes it to RunStatement and puts the outcome, or the text of a caught exception, after
 * the arrow. RunStatement splits the line into tokens and picks the branch by the first one.
 * Statements share the session, so their order matters: queued answers and takeoff steps wait
 * there for a later call to use them.
 */
#include "tools/host/HostScript.h"

#include "platform/core/Geometry.h"
#include "tools/host/HostSession.h"
#include "tools/host/HostValues.h"

#include <istream>
#include <optional>
#include <ostream>
#include <stdexcept>

namespace tarn {

namespace {

std::string ScriptTrim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    // Cannot be npos, since a character outside the set was found above. For "  get X " first is 2
    // and last is 6, which gives five characters, "get X".
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// "x,y" as a drawing point; false when the token is none.
bool ScriptPoint(const THostToken& token, TTarnRealPoint& point)
{
    if (token.Quoted)
        return false;
    const size_t comma = token.Text.find(',');
    if (comma == std::string::npos)
        return false;
    // X may already be written when Y fails to parse, so the point counts only when the result is
    // true.
    return ParseScriptNumber(token.Text.substr(0, comma), point.X) &&
           ParseScriptNumber(token.Text.substr(comma + 1), point.Y);
}

} // namespace

std::string THostScript::Run(const std::string& statement)
{
    const std::string text = ScriptTrim(statement);
    if (text.empty() || text[0] == '#')
        return {};
    std::string outcome;
    try {
        outcome = RunStatement(text);
    } catch (const std::exception& e) {
        // Set only for exceptions. A member call that returns a failing HRESULT prints its failure
        // text and leaves this flag alone.
        failed_ = true;
        outcome = std::string("error: ") + e.what();
    }
    return text + " -> " + outcome;
}

std::string THostScript::RunStatement(const std::string& statement)
{
    const std::vector<THostToken> tokens = SplitStatement(statement);
    const std::string& keyword = tokens[0].Text;
    if (tokens[0].Quoted)
        throw EHostScriptError("a statement starts with its keyword");

    if (keyword == "call" || keyword == "get" || keyword == "set") {
        if (tokens.size() < 2 || tokens[1].Quoted)
            throw EHostScriptError(keyword + " needs a member name");
        const uint16_t flags = keyword == "call"  ? DISPATCH_METHOD
                               : keyword == "get" ? DISPATCH_PROPERTYGET
                                                  : DISPATCH_PROPERTYPUT;
        std::vector<TVariant> args;
        for (size_t i = 2; i < tokens.size(); ++i)
            args.push_back(LiteralValue(tokens[i]));
        if (keyword == "set" && args.empty())
            throw EHostScriptError("set needs a value");
        const std::string& member = tokens[1].Text;
        const THostCallResult call = session_.Invoke(member, flags, args);
        if (!call.Succeeded())
            return call.FailureText();
        std::string line = call.Value.vt == VT_EMPTY ? "S_OK" : FormatValue(call.Value);
        for (const auto& [name, value] : call.InOut)
            line += " " + name + "=" + FormatValue(value);
        return line;
    }

    if (keyword == "answer") {
        if (tokens.size() < 2 || tokens.size() > 5 || tokens[1].Quoted)
            throw EHostScriptError("answer <result> [caption] [value] [page]");
        const TVariant result = LiteralValue(tokens[1]);
        if (result.vt != VT_I4)
            throw EHostScriptError("an answer's result is a whole number");
        std::optional<int> page;
        if (tokens.size() > 4) {
            // A quoted page becomes an empty variant, so the type check below refuses it together
            // with fractions and text.
            const TVariant pageValue = tokens[4].Quoted ? TVariant() : LiteralValue(tokens[4]);
            if (pageValue.vt != VT_I4 || pageValue.lVal < 1)
                throw EHostScriptError("an answer's page is a whole number from 1");
            page = pageValue.lVal;
        }
        THostSession::QueueAnswer(result.lVal, tokens.size() > 2 ? tokens[2].Text : std::string(),
                                  tokens.size() > 3 ? tokens[3].Text : std::string(), page);
        return "queued";
    }

    if (keyword == "takeoff") {
        std::vector<THostTakeoffStep> steps;
        for (size_t i = 1; i < tokens.size(); ++i) {
            THostTakeoffStep step;
            // The order of the tests decides the kind: quoted text is an action even if it looks
            // like a point, "500,400" is a click, and what does not parse as a point, such as
            // Ctrl+F4, is a key. The key branch assigns the whole step, which discards a
            // half-parsed point.
            if (tokens[i].Quoted)
                step = {THostTakeoffStep::TKind::Action, {}, tokens[i].Text};
            else if (ScriptPoint(tokens[i], step.Point))
                step.Kind = THostTakeoffStep::TKind::Click;
            else
                step = {THostTakeoffStep::TKind::Key, {}, tokens[i].Text};
            steps.push_back(step);
        }
        if (steps.empty())
            throw EHostScriptError("takeoff <x,y> ... <key> ... \"<window action>\" ...");
        // The session reads all steps before it queues the first, so an unknown key or action
        // throws here and leaves nothing of the statement queued.
        session_.QueueTakeoff(steps);
        return "queued";
    }

    if (keyword == "print") {
        if (tokens.size() != 1)
            throw EHostScriptError("print takes no arguments");
        return std::to_string(session_.Print());
    }

    if (keyword == "open" || keyword == "save") {
        if (tokens.size() > 2 || (keyword == "open" && tokens.size() != 2))
            throw EHostScriptError(keyword + " <workbook>");
        // For save, an empty name makes the session write to the workbook's current file; it
        // throws when there is none yet.
        const std::string file = tokens.size() == 2 ? tokens[1].Text : std::string();
        if (keyword == "open") {
            session_.OpenWorkbook(file);
            return "opened " + std::to_string(session_.Workbook().Cells.size()) + " cells";
        }
        session_.SaveWorkbook(file);
        return "saved " + std::to_string(session_.Workbook().Cells.size()) + " cells";
    }

    throw EHostScriptError("unknown statement " + keyword);
}

bool THostScript::RunAll(std::istream& script, std::ostream& out)
{
    std::string line;
    while (std::getline(script, line)) {
        // A failed statement does not stop the script; the lines after it still run.
        const std::string printed = Run(line);
        if (!printed.empty())
            out << printed << std::endl;
    }
    // The flag is never cleared, so an earlier failure through Run on the same object also makes
    // this false.
    return !failed_;
}

} // namespace tarn
