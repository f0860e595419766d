#pragma once
// Private to platform/pdf: the PostScript calculator of type 4 functions, compiled once into
// a flat program with jumps for "if" and "ifelse".

#include <cstdint>
#include <string_view>
#include <vector>

namespace tarn {

class TPdfCalculator {
public:
    // False when the text is no well-formed calculator program ("{ ... }").
    bool Compile(std::string_view program);
    // Runs the program on the inputs and returns the top `outputs` values of the stack, the
    // deepest first; false when the program fails (stack underflow, bad operand).
    bool Run(const std::vector<double>& inputs, int outputs, std::vector<double>& result) const;

    enum TOp : uint8_t {
        opPush,
        opJumpIfFalse,
        opJump,
        opAbs,
        opAdd,
        opAtan,
        opCeiling,
        opCos,
        opCvi,
        opCvr,
        opDiv,
        opExp,
        opFloor,
        opIdiv,
        opLn,
        opLog,
        opMod,
        opMul,
        opNeg,
        opRound,
        opSin,
        opSqrt,
        opSub,
        opTruncate,
        opAnd,
        opBitshift,
        opEq,
        opFalse,
        opGe,
        opGt,
        opLe,
        opLt,
        opNe,
        opNot,
        opOr,
        opTrue,
        opXor,
        opCopy,
        opDup,
        opExch,
        opIndex,
        opPop,
        opRoll
    };

    struct TInstr {
        TOp Op = opPush;
        double Value = 0; // opPush: the number; jumps: the target index
    };

private:
    bool CompileBlock(std::string_view text, size_t& pos, std::vector<TInstr>& out) const;
    std::vector<TInstr> program_;
};

} // namespace tarn
