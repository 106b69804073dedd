/*
 * Evaluates the IFR opcodes that need nothing but a constant or the values on the expression
 * stack. ConstantOf turns a constant opcode into a value to push, and FindOperator looks up the
 * others in one table, whose rows give an operand count and a handler. ApplyOperator passes the
 * top of the stack to that handler as a span, then swaps those operands for the result. The
 * handlers share one contract: operands come in push order, and a failing handler returns before
 * it touches the result, which then stays undefined.
 */
#include "forms/operators.h"

#include <algorithm>

#include "core/hii_strings.h"
#include "core/number_text.h"
#include "platform/format.h"
#include "platform/text.h"

namespace {

using Operands = IfrOperator::Operands;

constexpr uint16_t kIfrVersion = 0x0231;
// Find's answer when there is no match: all ones, the same value as npos where size_t has 64 bits.
constexpr uint64_t kNotFound = ~uint64_t{0};
// C++ leaves shifting a 64-bit value by 64 or more undefined, so counts are cut to 0 to 63; a
// count of 65 shifts by 1.
constexpr uint64_t kShiftMask = 63;

bool AreAll(Operands operands, bool (EXPR_VALUE::*test)() const) {
  return std::ranges::all_of(operands, test);
}

// Works on a copy, because operands are const and must not change on the stack.
std::u16string Upcased(std::u16string text) {
  UpcaseAsciiLetters(text);
  return text;
}

EFI_STATUS Logic(IfrOpcode opcode, Operands in, EXPR_VALUE& result) {
  if (!AreAll(in, &EXPR_VALUE::IsBoolean)) return EFI_INVALID_PARAMETER;
  switch (opcode.code()) {
    case EFI_IFR_AND_OP:
      result = EXPR_VALUE::Boolean(in[0].number && in[1].number);
      break;
    case EFI_IFR_OR_OP:
      result = EXPR_VALUE::Boolean(in[0].number || in[1].number);
      break;
    default:
      result = EXPR_VALUE::Boolean(!in[0].number);
  }
  return EFI_SUCCESS;
}

// LESS_EQUAL takes the default branch: an order of -1 or 0 passes, 1 does not.
bool OrderSatisfies(IfrOpcode comparison, int order) {
  switch (comparison.code()) {
    case EFI_IFR_EQUAL_OP:
      return order == 0;
    case EFI_IFR_NOT_EQUAL_OP:
      return order != 0;
    case EFI_IFR_GREATER_THAN_OP:
      return order > 0;
    case EFI_IFR_GREATER_EQUAL_OP:
      return order >= 0;
    case EFI_IFR_LESS_THAN_OP:
      return order < 0;
    default:
      return order <= 0;
  }
}

// A pair without an order, such as a text and a number, is an error even for NOT_EQUAL; it does
// not count as unequal.
EFI_STATUS Compare(IfrOpcode opcode, Operands in, EXPR_VALUE& result) {
  const std::optional<int> order = CompareExprValues(in[0], in[1]);
  if (!order) return EFI_INVALID_PARAMETER;
  result = EXPR_VALUE::Boolean(OrderSatisfies(opcode, *order));
  return EFI_SUCCESS;
}

// Results wrap at 64 bits, so 1 - 2 gives all ones. Multiply, divide and modulo use only the low
// 32 bits of `right`. BITWISE_NOT takes the default branch and ignores `right`.
uint64_t Calculate(IfrOpcode opcode, uint64_t left, uint64_t right) {
  switch (opcode.code()) {
    case EFI_IFR_BITWISE_AND_OP:
      return left & right;
    case EFI_IFR_BITWISE_OR_OP:
      return left | right;
    case EFI_IFR_SHIFT_LEFT_OP:
      return left << (right & kShiftMask);
    case EFI_IFR_SHIFT_RIGHT_OP:
      return left >> (right & kShiftMask);
    case EFI_IFR_ADD_OP:
      return left + right;
    case EFI_IFR_SUBTRACT_OP:
      return left - right;
    case EFI_IFR_MULTIPLY_OP:
      return left * static_cast<uint32_t>(right);
    case EFI_IFR_DIVIDE_OP:
      return left / static_cast<uint32_t>(right);
    case EFI_IFR_MODULO_OP:
      return left % static_cast<uint32_t>(right);
    default:
      return ~left;
  }
}

EFI_STATUS Arithmetic(IfrOpcode opcode, Operands in, EXPR_VALUE& result) {
  if (!AreAll(in, &EXPR_VALUE::IsNumeric)) return EFI_INVALID_PARAMETER;
  const uint64_t right = in.back().number;
  // Tests the divisor after the same cut to 32 bits that Calculate makes: 0x100000000 is not zero,
  // but its low half is, and dividing by that is undefined.
  if (opcode.Is(EFI_IFR_DIVIDE_OP, EFI_IFR_MODULO_OP) && static_cast<uint32_t>(right) == 0) {
    return EFI_INVALID_PARAMETER;
  }
  result = EXPR_VALUE::Number(Calculate(opcode, in.front().number, right));
  return EFI_SUCCESS;
}

// Only the condition's type is checked. The chosen operand is copied whole, so the two branches
// may differ in type.
EFI_STATUS Conditional(IfrOpcode, Operands in, EXPR_VALUE& result) {
  if (!in[0].IsBoolean()) return EFI_INVALID_PARAMETER;
  result = in[0].number ? in[1] : in[2];
  return EFI_SUCCESS;
}

// Expects upper-case text, since it looks for "0X" only. What follows the prefix is read as
// hexadecimal, so "0X1F" gives 31; without a prefix the text is decimal.
uint64_t TextToNumber(std::u16string_view text) {
  constexpr std::u16string_view kHexPrefix = u"0X";
  const size_t prefix = text.find(kHexPrefix);
  if (prefix == text.npos) return ParseNumber(text, NumberBase::kDecimal);
  return ParseNumber(text.substr(prefix + kHexPrefix.size()), NumberBase::kHexadecimal);
}

EFI_STATUS ToUint(IfrOpcode, Operands in, EXPR_VALUE& result) {
  if (in[0].IsUndefined()) return EFI_UNSUPPORTED;
  result = EXPR_VALUE::Number(in[0].IsText() ? TextToNumber(Upcased(in[0].text)) : in[0].number);
  return EFI_SUCCESS;
}

EFI_STATUS ToString(IfrOpcode opcode, Operands in, EXPR_VALUE& result) {
  // Indexed by the opcode's Format: 0 and 1 give signed decimal, 2 lower-case and 3 upper-case
  // hexadecimal. A higher format is refused for integers but does not matter for texts and
  // booleans.
  constexpr std::u16string_view kFormats[] = {u"%d", u"%d", u"%x", u"%X"};
  const uint8_t format = opcode.As<EFI_IFR_TO_STRING>().Format;
  if (in[0].IsText()) {
    result = in[0];
  } else if (in[0].IsBoolean()) {
    result = EXPR_VALUE::Text(in[0].number ? u"True" : u"False");
  } else if (in[0].IsInteger() && format < std::size(kFormats)) {
    result = EXPR_VALUE::Text(Format(kFormats[format], static_cast<int64_t>(in[0].number)));
  } else {
    return EFI_UNSUPPORTED;
  }
  return EFI_SUCCESS;
}

// A numeric value is true unless it is 0; a text converts only when it is exactly "true" or
// "false". Other input leaves the result undefined and still succeeds.
EFI_STATUS ToBoolean(IfrOpcode, Operands in, EXPR_VALUE& result) {
  if (in[0].IsNumeric()) result = EXPR_VALUE::Boolean(in[0].number != 0);
  if (in[0].text == u"true" || in[0].text == u"false")
    result = EXPR_VALUE::Boolean(in[0].text == u"true");
  return EFI_SUCCESS;
}

EFI_STATUS ChangeCase(IfrOpcode opcode, Operands in, EXPR_VALUE& result) {
  if (!in[0].IsText()) return EFI_UNSUPPORTED;
  EFI_UNICODE_COLLATION_PROTOCOL* collation = LocateUnicodeCollation();
  if (!collation) return EFI_NOT_FOUND;
  // The collation protocol changes text in place, so it works on this copy and not on the const
  // operand.
  result = in[0];
  (opcode.Is(EFI_IFR_TO_LOWER_OP) ? collation->StrLwr : collation->StrUpr)(collation,
                                                                           result.text.data());
  return EFI_SUCCESS;
}

// The pattern is pushed first and the text second, whereas MetaiMatch takes the text before the
// pattern.
EFI_STATUS Match(IfrOpcode, Operands in, EXPR_VALUE& result) {
  if (!AreAll(in, &EXPR_VALUE::IsText)) return EFI_UNSUPPORTED;
  EFI_UNICODE_COLLATION_PROTOCOL* collation = LocateUnicodeCollation();
  if (!collation) return EFI_NOT_FOUND;
  const std::u16string& pattern = in[0].text;
  result =
      EXPR_VALUE::Boolean(collation->MetaiMatch(collation, in[1].text.c_str(), pattern.c_str()));
  return EFI_SUCCESS;
}

// Counts UTF-16 units without the terminating null, so "abc" gives 3.
EFI_STATUS Length(IfrOpcode, Operands in, EXPR_VALUE& result) {
  if (!in[0].IsText()) return EFI_INVALID_PARAMETER;
  result = EXPR_VALUE::Number(in[0].text.size());
  return EFI_SUCCESS;
}

EFI_STATUS Catenate(IfrOpcode, Operands in, EXPR_VALUE& result) {
  // With DUP, a few opcodes could double a text until memory runs out.
  constexpr size_t kMaxLength = 0x10000;
  if (!AreAll(in, &EXPR_VALUE::IsText)) return EFI_UNSUPPORTED;
  // Checked before the new text is built: two texts of 0x8000 characters just fit, one character
  // more does not.
  if (in[0].text.size() + in[1].text.size() > kMaxLength) return EFI_OUT_OF_RESOURCES;
  result = EXPR_VALUE::Text(in[0].text + in[1].text);
  return EFI_SUCCESS;
}

// Operands are the text, the start and the count. A start past the end is pulled back to the
// text's size, because substr throws beyond it, and gives an empty text. A count that is too large
// stops at the end: "Setup", 3 and 10 give "up".
EFI_STATUS Mid(IfrOpcode, Operands in, EXPR_VALUE& result) {
  if (!in[0].IsText() || !AreAll(in.subspan(1), &EXPR_VALUE::IsInteger)) return EFI_UNSUPPORTED;
  const std::u16string& text = in[0].text;
  result =
      EXPR_VALUE::Text(text.substr(std::min<uint64_t>(in[1].number, text.size()), in[2].number));
  return EFI_SUCCESS;
}

bool AreTwoTextsAndIndex(Operands in) {
  return in[0].IsText() && in[1].IsText() && in[2].IsInteger();
}

// Operands are the text, the wanted text and the start. When case is ignored, upper-cased copies
// of both are compared: "Boot Order", "order" and 0 then give 5, and all ones otherwise. A start
// at or past the end finds nothing.
EFI_STATUS Find(IfrOpcode opcode, Operands in, EXPR_VALUE& result) {
  const uint8_t format = opcode.As<EFI_IFR_FIND>().Format;
  if (!AreTwoTextsAndIndex(in) || format > EFI_IFR_FF_CASE_INSENSITIVE) return EFI_UNSUPPORTED;
  const bool ignore_case = format == EFI_IFR_FF_CASE_INSENSITIVE;
  const std::u16string text = ignore_case ? Upcased(in[0].text) : in[0].text;
  const std::u16string wanted = ignore_case ? Upcased(in[1].text) : in[1].text;
  result =
      EXPR_VALUE::Number(in[2].number < text.size() ? text.find(wanted, in[2].number) : kNotFound);
  return EFI_SUCCESS;
}

std::u16string_view NthToken(std::u16string_view text, std::u16string_view delimiter,
                             uint64_t index) {
  // An empty delimiter is found at position 0 and removes nothing, so the loop below would make
  // `index` rounds for no gain. The whole text counts as token 0 instead.
  if (delimiter.empty()) return index == 0 ? text : u"";
  // Each round drops one token and its delimiter: for "a,b,c" and index 1, "a," goes and "b" is
  // returned. When the delimiters run out the token is empty, and the loop ends early however
  // large `index` is.
  for (; index > 0; --index) {
    const size_t found = text.find(delimiter);
    if (found == text.npos) return {};
    text.remove_prefix(found + delimiter.size());
  }
  return text.substr(0, text.find(delimiter));
}

EFI_STATUS Token(IfrOpcode, Operands in, EXPR_VALUE& result) {
  if (!AreTwoTextsAndIndex(in)) return EFI_UNSUPPORTED;
  result = EXPR_VALUE::Text(std::u16string(NthToken(in[0].text, in[1].text, in[2].number)));
  return EFI_SUCCESS;
}

// `ranges` holds pairs of a lowest and a highest character.
bool IsInRanges(char16_t character, std::u16string_view ranges) {
  // An odd last character has no partner and is ignored.
  for (size_t pair = 0; pair + 1 < ranges.size(); pair += 2) {
    if (ranges[pair] <= character && character <= ranges[pair + 1]) return true;
  }
  return false;
}

EFI_STATUS Span(IfrOpcode opcode, Operands in, EXPR_VALUE& result) {
  const std::u16string& text = in[0].text;
  // The start must lie inside the text, so an empty text is refused.
  if (!AreTwoTextsAndIndex(in) || in[2].number >= text.size()) return EFI_UNSUPPORTED;
  const bool wants_match = opcode.As<EFI_IFR_SPAN>().Flags == EFI_IFR_FLAGS_FIRST_MATCHING;
  size_t position = in[2].number;
  // Stops at the first character inside the ranges, or with the other flag at the first one
  // outside. For "abc1", ranges "09" and start 0, the first match is at 3. With no such character
  // the result is the text's length.
  while (position < text.size() && IsInRanges(text[position], in[1].text) != wants_match)
    ++position;
  result = EXPR_VALUE::Number(position);
  return EFI_SUCCESS;
}

// A row's count must cover the highest operand index that its handler reads: ApplyOperator passes
// exactly that many, and the handlers do not check.
constexpr IfrOperator kOperators[] = {
    {EFI_IFR_AND_OP, 2, Logic},
    {EFI_IFR_OR_OP, 2, Logic},
    {EFI_IFR_NOT_OP, 1, Logic},
    {EFI_IFR_EQUAL_OP, 2, Compare},
    {EFI_IFR_NOT_EQUAL_OP, 2, Compare},
    {EFI_IFR_GREATER_THAN_OP, 2, Compare},
    {EFI_IFR_GREATER_EQUAL_OP, 2, Compare},
    {EFI_IFR_LESS_THAN_OP, 2, Compare},
    {EFI_IFR_LESS_EQUAL_OP, 2, Compare},
    {EFI_IFR_BITWISE_AND_OP, 2, Arithmetic},
    {EFI_IFR_BITWISE_OR_OP, 2, Arithmetic},
    {EFI_IFR_BITWISE_NOT_OP, 1, Arithmetic},
    {EFI_IFR_SHIFT_LEFT_OP, 2, Arithmetic},
    {EFI_IFR_SHIFT_RIGHT_OP, 2, Arithmetic},
    {EFI_IFR_ADD_OP, 2, Arithmetic},
    {EFI_IFR_SUBTRACT_OP, 2, Arithmetic},
    {EFI_IFR_MULTIPLY_OP, 2, Arithmetic},
    {EFI_IFR_DIVIDE_OP, 2, Arithmetic},
    {EFI_IFR_MODULO_OP, 2, Arithmetic},
    {EFI_IFR_CONDITIONAL_OP, 3, Conditional},
    {EFI_IFR_TO_UINT_OP, 1, ToUint},
    {EFI_IFR_TO_STRING_OP, 1, ToString},
    {EFI_IFR_TO_BOOLEAN_OP, 1, ToBoolean},
    {EFI_IFR_TO_LOWER_OP, 1, ChangeCase},
    {EFI_IFR_TO_UPPER_OP, 1, ChangeCase},
    {EFI_IFR_MATCH_OP, 2, Match},
    {EFI_IFR_LENGTH_OP, 1, Length},
    {EFI_IFR_CATENATE_OP, 2, Catenate},
    {EFI_IFR_MID_OP, 3, Mid},
    {EFI_IFR_FIND_OP, 3, Find},
    {EFI_IFR_TOKEN_OP, 3, Token},
    {EFI_IFR_SPAN_OP, 3, Span},
};

}  // namespace

std::optional<EXPR_VALUE> ConstantOf(IfrOpcode opcode) {
  // The size types run from 0 to 3, so 1 << type is the width in bytes: 1, 2, 4 or 8. The literal
  // follows directly after the opcode header.
  const auto number = [opcode](EFI_IFR_TYPE type) {
    return EXPR_VALUE::Number(opcode.Number(sizeof(EFI_IFR_OP_HEADER), size_t{1} << type), type);
  };
  switch (opcode.code()) {
    case EFI_IFR_UINT8_OP:
      return number(EFI_IFR_TYPE_NUM_SIZE_8);
    case EFI_IFR_UINT16_OP:
      return number(EFI_IFR_TYPE_NUM_SIZE_16);
    case EFI_IFR_UINT32_OP:
      return number(EFI_IFR_TYPE_NUM_SIZE_32);
    case EFI_IFR_UINT64_OP:
      return number(EFI_IFR_TYPE_NUM_SIZE_64);
    case EFI_IFR_TRUE_OP:
      return EXPR_VALUE::Boolean(true);
    case EFI_IFR_FALSE_OP:
      return EXPR_VALUE::Boolean(false);
    case EFI_IFR_ZERO_OP:
      return EXPR_VALUE::Number(0, EFI_IFR_TYPE_NUM_SIZE_8);
    case EFI_IFR_ONE_OP:
      return EXPR_VALUE::Number(1, EFI_IFR_TYPE_NUM_SIZE_8);
    case EFI_IFR_ONES_OP:
      return EXPR_VALUE::Number(~uint64_t{0});
    case EFI_IFR_VERSION_OP:
      return EXPR_VALUE::Number(kIfrVersion, EFI_IFR_TYPE_NUM_SIZE_16);
    case EFI_IFR_UNDEFINED_OP:
      // An undefined value is still a constant, unlike nullopt, which says that the opcode is
      // none.
      return EXPR_VALUE();
    default:
      return std::nullopt;
  }
}

const IfrOperator* FindOperator(IfrOpcode opcode) {
  const IfrOperator* found = std::ranges::find(kOperators, opcode.code(), &IfrOperator::code);
  return found == std::end(kOperators) ? nullptr : found;
}

EFI_STATUS ApplyOperator(const IfrOperator& op, IfrOpcode opcode, std::vector<EXPR_VALUE>& stack) {
  // With too few operands the stack is left as it was.
  if (stack.size() < op.operand_count) return EFI_ACCESS_DENIED;
  EXPR_VALUE result;
  // The operands are a view into `stack`, so the handler must finish, with its result held apart,
  // before the stack shrinks.
  const EFI_STATUS status = op.apply(opcode, Operands(stack).last(op.operand_count), result);
  stack.resize(stack.size() - op.operand_count);
  // Also done after a failure, so the depth comes out the same either way: 3 values and a
  // two-operand opcode leave 2.
  stack.push_back(std::move(result));
  return status;
}

std::optional<int> CompareExprValues(const EXPR_VALUE& left, const EXPR_VALUE& right) {
  if (left.IsText() && right.IsText()) return left.text.compare(right.text);
  if (!left.IsNumeric() || !right.IsNumeric()) return std::nullopt;
  // Numbers are ordered by the sign of their 64-bit difference, which holds for values less than 2
  // to the 63 apart: 3 and 5 give -2, and so -1.
  const auto difference = static_cast<int64_t>(left.number - right.number);
  return (difference > 0) - (difference < 0);
}
