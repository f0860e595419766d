/*
 * Translates PostScript calculator text into a flat instruction list and executes it on a stack of
 * numbers and booleans. Compile cuts the text into tokens and hands the outer block to
 * CompileBlock, which calls itself for nested blocks and turns if and ifelse into jumps with
 * absolute targets. The finished list lands in program_, which Run reads but does not change, so
 * one compiled program can serve repeated runs, each with a stack of its own. Compile therefore
 * has to succeed before Run gives a meaningful answer.
 */
#include "platform/pdf/PdfCalculator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <utility>

namespace tarn {

namespace {

struct TCalcOpName {
    const char* Name;
    TPdfCalculator::TOp Op;
};

// Searched by exact, case-sensitive name. The words if and ifelse are absent because CompileBlock
// consumes them right after a block, so either of them standing alone is rejected as unknown.
constexpr TCalcOpName CalcOpNames[] = {
    {"abs", TPdfCalculator::opAbs},
    {"add", TPdfCalculator::opAdd},
    {"atan", TPdfCalculator::opAtan},
    {"ceiling", TPdfCalculator::opCeiling},
    {"cos", TPdfCalculator::opCos},
    {"cvi", TPdfCalculator::opCvi},
    {"cvr", TPdfCalculator::opCvr},
    {"div", TPdfCalculator::opDiv},
    {"exp", TPdfCalculator::opExp},
    {"floor", TPdfCalculator::opFloor},
    {"idiv", TPdfCalculator::opIdiv},
    {"ln", TPdfCalculator::opLn},
    {"log", TPdfCalculator::opLog},
    {"mod", TPdfCalculator::opMod},
    {"mul", TPdfCalculator::opMul},
    {"neg", TPdfCalculator::opNeg},
    {"round", TPdfCalculator::opRound},
    {"sin", TPdfCalculator::opSin},
    {"sqrt", TPdfCalculator::opSqrt},
    {"sub", TPdfCalculator::opSub},
    {"truncate", TPdfCalculator::opTruncate},
    {"and", TPdfCalculator::opAnd},
    {"bitshift", TPdfCalculator::opBitshift},
    {"eq", TPdfCalculator::opEq},
    {"false", TPdfCalculator::opFalse},
    {"ge", TPdfCalculator::opGe},
    {"gt", TPdfCalculator::opGt},
    {"le", TPdfCalculator::opLe},
    {"lt", TPdfCalculator::opLt},
    {"ne", TPdfCalculator::opNe},
    {"not", TPdfCalculator::opNot},
    {"or", TPdfCalculator::opOr},
    {"true", TPdfCalculator::opTrue},
    {"xor", TPdfCalculator::opXor},
    {"copy", TPdfCalculator::opCopy},
    {"dup", TPdfCalculator::opDup},
    {"exch", TPdfCalculator::opExch},
    {"index", TPdfCalculator::opIndex},
    {"pop", TPdfCalculator::opPop},
    {"roll", TPdfCalculator::opRoll},
};

// NUL counts as white space, as in PDF syntax; std::isspace would not accept it.
bool IsCalcSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\0';
}

// Next token: "{", "}" or a run of other characters; "" at the end.
std::string_view NextCalcToken(std::string_view text, size_t& pos)
{
    while (pos < text.size() && IsCalcSpace(text[pos]))
        ++pos;
    // A real token has at least one character, so an empty view can only mean that the text has
    // ended.
    if (pos >= text.size())
        return {};
    if (text[pos] == '{' || text[pos] == '}')
        return text.substr(pos++, 1);
    // A brace ends the run without being consumed: "2{" gives "2" first and "{" on the next call.
    size_t start = pos;
    while (pos < text.size() && !IsCalcSpace(text[pos]) && text[pos] != '{' && text[pos] != '}')
        ++pos;
    return text.substr(start, pos - start);
}

bool ParseCalcNumber(std::string_view token, double& value)
{
    // strtod needs a terminated string, which a string_view does not promise, hence the copy.
    std::string s(token);
    char* end = nullptr;
    value = std::strtod(s.c_str(), &end);
    // The whole token has to be consumed: "1.5" is a number, while "1.5x" is left to the operator
    // lookup and fails there.
    return end && *end == '\0' && !s.empty();
}

// Calculator values: numbers and booleans. Integers are numbers with no fraction.
struct TCalcValue {
    double Number = 0;
    // A boolean keeps 0 or 1 in Number; this flag is what tells true from the number 1 when
    // operand types are checked.
    bool IsBool = false;
};

// Jumps lead only forward, so the program's length bounds the run time, but copy can double the
// stack with each use. This cap keeps the memory bounded too.
constexpr size_t CalcStackLimit = 1000;

} // namespace

// Compiles up to and including the "}" that matches a brace the caller has already consumed. Jump
// targets count from index 0 of `out`, so whoever appends the block to other code must shift them
// by the index its first instruction gets there.
bool TPdfCalculator::CompileBlock(std::string_view text, size_t& pos,
                                  std::vector<TInstr>& out) const
{
    for (;;) {
        std::string_view token = NextCalcToken(text, pos);
        if (token.empty())
            return false; // missing "}"
        if (token == "}")
            return true;
        if (token == "{") {
            // The word that decides how a block is used comes after it, so the block is compiled
            // into a list of its own first and placed once that word is known.
            std::vector<TInstr> first;
            if (!CompileBlock(text, pos, first))
                return false;
            size_t save = pos;
            std::string_view next = NextCalcToken(text, pos);
            if (next == "{") {
                std::vector<TInstr> second;
                if (!CompileBlock(text, pos, second) || NextCalcToken(text, pos) != "ifelse")
                    return false;
                // JumpIfFalse else; first; Jump end; else: second; end:
                size_t jf = out.size();
                // The target is not known yet and is patched below. At index 0, "{1} {2} ifelse"
                // becomes 0: JumpIfFalse 3, 1: Push 1, 2: Jump 4, 3: Push 2, with 4 the first
                // index after the construct.
                out.push_back({opJumpIfFalse, 0});
                // The block's code starts right behind the conditional jump, so its nested jumps
                // move by jf + 1. Other instructions are copied untouched, since Value is a plain
                // number for opPush.
                for (auto& i : first)
                    out.push_back(i.Op == opJump || i.Op == opJumpIfFalse
                                      ? TInstr{i.Op, i.Value + static_cast<double>(jf + 1)}
                                      : i);
                size_t jmp = out.size();
                out.push_back({opJump, 0});
                out[jf].Value = static_cast<double>(out.size());
                size_t base = out.size();
                for (auto& i : second)
                    out.push_back(i.Op == opJump || i.Op == opJumpIfFalse
                                      ? TInstr{i.Op, i.Value + static_cast<double>(base)}
                                      : i);
                out[jmp].Value = static_cast<double>(out.size());
            } else if (next == "if") {
                size_t jf = out.size();
                // At index 0, "{1} if" becomes 0: JumpIfFalse 2, 1: Push 1, so a false condition
                // skips just the block.
                out.push_back({opJumpIfFalse, 0});
                size_t base = out.size();
                for (auto& i : first)
                    out.push_back(i.Op == opJump || i.Op == opJumpIfFalse
                                      ? TInstr{i.Op, i.Value + static_cast<double>(base)}
                                      : i);
                out[jf].Value = static_cast<double>(out.size());
            } else {
                pos = save;
                // A block is not a value that can lie on the stack; it is accepted only in front
                // of if, or of a second block and ifelse.
                return false;
            }
            continue;
        }
        double number = 0;
        if (ParseCalcNumber(token, number)) {
            out.push_back({opPush, number});
            continue;
        }
        bool known = false;
        for (const auto& op : CalcOpNames) {
            if (token == op.Name) {
                out.push_back({op.Op, 0});
                known = true;
                break;
            }
        }
        if (!known)
            return false;
    }
}

bool TPdfCalculator::Compile(std::string_view program)
{
    // Cleared before anything can fail, so a failed Compile leaves no older program behind; Run on
    // the empty list just hands back the top inputs.
    program_.clear();
    size_t pos = 0;
    if (NextCalcToken(program, pos) != "{")
        return false;
    // Compiled into a local list so that program_ never holds half a program.
    std::vector<TInstr> code;
    if (!CompileBlock(program, pos, code))
        return false;
    program_ = std::move(code);
    return true;
}

bool TPdfCalculator::Run(const std::vector<double>& inputs, int outputs,
                         std::vector<double>& result) const
{
    std::vector<TCalcValue> st;
    st.reserve(inputs.size() + 32);
    // The last input ends up on top of the stack, the first one deepest.
    for (double v : inputs)
        st.push_back({v, false});

    auto pop = [&](TCalcValue& v) {
        if (st.empty())
            return false;
        v = st.back();
        st.pop_back();
        return true;
    };
    auto push = [&](double v, bool isBool = false) {
        if (st.size() >= CalcStackLimit)
            return false;
        st.push_back({v, isBool});
        return true;
    };

    // Targets lie behind their jump and at most at the end of the list, so pc grows with each step
    // and the loop ends.
    size_t pc = 0;
    while (pc < program_.size()) {
        const TInstr& in = program_[pc++];
        // In two-operand instructions b is popped first, being the top, and a is the value below
        // it: "7 2 sub" computes 7 - 2.
        TCalcValue a, b;
        switch (in.Op) {
        case opPush:
            if (!push(in.Value))
                return false;
            break;
        case opJump:
            pc = static_cast<size_t>(in.Value);
            break;
        case opJumpIfFalse:
            // The condition must be a boolean; a bare number makes the run fail, even 0 or 1.
            if (!pop(a) || !a.IsBool)
                return false;
            if (a.Number == 0)
                pc = static_cast<size_t>(in.Value);
            break;
        case opAbs:
        case opCeiling:
        case opCos:
        case opCvi:
        case opCvr:
        case opFloor:
        case opLn:
        case opLog:
        case opNeg:
        case opRound:
        case opSin:
        case opSqrt:
        case opTruncate: {
            if (!pop(a) || a.IsBool)
                return false;
            double x = a.Number, r = 0;
            switch (in.Op) {
            case opAbs:
                r = std::fabs(x);
                break;
            case opCeiling:
                r = std::ceil(x);
                break;
            case opCos:
                // Angles are in degrees: "60 cos" gives 0.5.
                r = std::cos(x * std::numbers::pi / 180.0);
                break;
            case opCvi:
                r = std::trunc(x);
                break;
            case opCvr:
                // Numbers are held as doubles already, so the conversion to real has nothing to
                // change.
                r = x;
                break;
            case opFloor:
                r = std::floor(x);
                break;
            case opLn:
                r = std::log(x);
                break;
            case opLog:
                r = std::log10(x);
                break;
            case opNeg:
                r = -x;
                break;
            case opRound:
                r = std::floor(x + 0.5);
                break; // PostScript rounds halves up
            case opSin:
                r = std::sin(x * std::numbers::pi / 180.0);
                break;
            case opSqrt:
                r = std::sqrt(x);
                break;
            default:
                r = std::trunc(x);
                break;
            }
            // The result of push is not tested here or in the similar cases below: the operand
            // just popped has freed the slot, provided the inputs kept within the limit.
            push(r);
            break;
        }
        case opAdd:
        case opAtan:
        case opDiv:
        case opExp:
        case opIdiv:
        case opMod:
        case opMul:
        case opSub:
        case opBitshift: {
            if (!pop(b) || !pop(a) || a.IsBool || b.IsBool)
                return false;
            double x = a.Number, y = b.Number, r = 0;
            switch (in.Op) {
            case opAdd:
                r = x + y;
                break;
            case opAtan: {
                // atan2 answers -180 to 180 degrees, while the operator's range is 0 to 360, so
                // negative angles get a full turn: "-1 0 atan" gives -90 and then 270.
                r = std::atan2(x, y) * 180.0 / std::numbers::pi;
                if (r < 0)
                    r += 360.0;
                break;
            }
            case opDiv:
                // A zero divisor yields 0 and the run goes on.
                r = y == 0 ? 0 : x / y;
                break;
            case opExp:
                r = std::pow(x, y);
                break;
            case opIdiv: {
                // The divisor is cut to an integer before the zero test, so 0.5 counts as zero
                // too. The quotient is cut towards zero: "-7 2 idiv" gives -3.
                long long d = static_cast<long long>(y);
                r = d == 0 ? 0 : static_cast<double>(static_cast<long long>(x) / d);
                break;
            }
            case opMod: {
                long long d = static_cast<long long>(y);
                // The remainder takes the sign of the dividend: "-5 3 mod" gives -2.
                r = d == 0 ? 0 : static_cast<double>(static_cast<long long>(x) % d);
                break;
            }
            case opMul:
                r = x * y;
                break;
            case opSub:
                r = x - y;
                break;
            default: {
                long long v = static_cast<long long>(x);
                long long s = static_cast<long long>(y);
                // C++ does not define shifts by 64 or more on a 64-bit value, so they are answered
                // here. A positive count shifts left, a negative one right: "7 3 bitshift" gives
                // 56, "142 -3 bitshift" gives 17.
                if (s > 63 || s < -63)
                    r = 0;
                else
                    r = static_cast<double>(s >= 0 ? v << s : v >> -s);
                break;
            }
            }
            push(r);
            break;
        }
        case opAnd:
        case opOr:
        case opXor: {
            // Both operands must be of one kind. Booleans are 0 or 1, so the bitwise operators
            // below serve them as well, and the result keeps their kind.
            if (!pop(b) || !pop(a) || a.IsBool != b.IsBool)
                return false;
            long long x = static_cast<long long>(a.Number), y = static_cast<long long>(b.Number);
            long long r = in.Op == opAnd ? (x & y) : in.Op == opOr ? (x | y) : (x ^ y);
            push(static_cast<double>(r), a.IsBool);
            break;
        }
        case opNot:
            if (!pop(a))
                return false;
            // Booleans are flipped logically, since ~1 would be -2 and still count as true;
            // integers get the bitwise complement, so 52 becomes -53.
            if (a.IsBool)
                push(a.Number == 0 ? 1 : 0, true);
            else
                push(static_cast<double>(~static_cast<long long>(a.Number)));
            break;
        case opEq:
        case opNe:
        case opGe:
        case opGt:
        case opLe:
        case opLt: {
            if (!pop(b) || !pop(a))
                return false;
            bool r = false;
            switch (in.Op) {
            case opEq:
                r = a.Number == b.Number;
                break;
            case opNe:
                r = a.Number != b.Number;
                break;
            case opGe:
                r = a.Number >= b.Number;
                break;
            case opGt:
                r = a.Number > b.Number;
                break;
            case opLe:
                r = a.Number <= b.Number;
                break;
            default:
                r = a.Number < b.Number;
                break;
            }
            push(r ? 1 : 0, true);
            break;
        }
        case opTrue:
        case opFalse:
            if (!push(in.Op == opTrue ? 1 : 0, true))
                return false;
            break;
        case opCopy: {
            // The count itself is popped first, so it is compared with the values that remain
            // below it.
            if (!pop(a) || a.IsBool || a.Number < 0 || a.Number > static_cast<double>(st.size()))
                return false;
            size_t n = static_cast<size_t>(a.Number);
            if (st.size() + n > CalcStackLimit)
                return false;
            size_t start = st.size() - n;
            // Indexed rather than iterated, because push_back may move the storage: "1 2 3 2 copy"
            // leaves 1 2 3 2 3.
            for (size_t i = 0; i < n; ++i)
                st.push_back(st[start + i]);
            break;
        }
        case opDup:
            if (st.empty() || !push(st.back().Number, st.back().IsBool))
                return false;
            break;
        case opExch:
            if (st.size() < 2)
                return false;
            std::swap(st[st.size() - 1], st[st.size() - 2]);
            break;
        case opIndex: {
            if (!pop(a) || a.IsBool || a.Number < 0 || a.Number >= static_cast<double>(st.size()))
                return false;
            // Counted from the top, with 0 the top itself: "10 20 30 1 index" pushes 20.
            TCalcValue v = st[st.size() - 1 - static_cast<size_t>(a.Number)];
            push(v.Number, v.IsBool);
            break;
        }
        case opPop:
            if (!pop(a))
                return false;
            break;
        case opRoll: {
            // The shift j lies on top and the element count n below it; n may not exceed what
            // remains once both are popped.
            if (!pop(b) || !pop(a) || a.IsBool || b.IsBool || a.Number < 0 ||
                a.Number > static_cast<double>(st.size()))
                return false;
            long long n = static_cast<long long>(a.Number);
            // Nothing to roll, and the remainder below would divide by zero.
            if (n == 0)
                break;
            // Brings any shift into 0 to n - 1. "1 2 3 3 1 roll" leaves 3 1 2; with a shift of -1,
            // j becomes 2 and the result is 2 3 1.
            long long j = static_cast<long long>(b.Number) % n;
            if (j < 0)
                j += n;
            // Rolling by j moves the top j elements below the others.
            auto first = st.end() - n;
            std::rotate(first, st.end() - j, st.end());
            break;
        }
        }
    }
    // `result` is written only after this test, so a failed run leaves the caller's vector as it
    // was.
    if (outputs < 0 || static_cast<size_t>(outputs) > st.size())
        return false;
    result.assign(outputs, 0);
    // With 5 7 9 on the stack and two outputs, the result is 7, 9. Booleans come out as 0 or 1.
    for (int i = 0; i < outputs; ++i)
        result[i] = st[st.size() - outputs + i].Number;
    return true;
}

} // namespace tarn
