/*
 * Evaluates IFR expressions and the conditions built from them, on real forms instead of bare
 * opcode strings. Helpers assemble opcodes into `Code`, the driver publishes them, and the built
 * controls are evaluated through `EvaluateIfrExpression` or `GetControlConditionState`. Question
 * values come from the driver's `data`, read on entering the setup, so that data has to be set
 * before. Later edits go through `Change` and are seen by the next evaluation.
 */
#include "forms/expression.h"

#include "core/passwords.h"
#include "forms/conditions.h"
#include "forms/ifr_readers.h"
#include "platform/firmware.h"
#include "platform/text.h"
#include "tests/host/forms/forms_fixture.h"

namespace {

using namespace ifr;
using testing::ElementsAre;
using Expressions = FormsTest;
using Conditions = FormsTest;

// Enough of a collation for the tests: a pattern is a prefix and a star.
void InstallCollation() {
  static EFI_UNICODE_COLLATION_PROTOCOL collation = {
      .MetaiMatch =
          [](auto*, const char16_t* text, const char16_t* pattern) {
            // With no star in the pattern `find` gives npos and the whole pattern becomes the
            // prefix, so "ab" matches "abc" just as "ab*" does.
            const std::u16string_view prefix(pattern);
            return std::u16string_view(text).starts_with(prefix.substr(0, prefix.find(u'*')));
          },
      .StrLwr =
          [](auto*, char16_t* text) {
            for (; *text; ++text) *text = std::tolower(*text);
          },
      .StrUpr =
          [](auto*, char16_t* text) {
            for (; *text; ++text) *text = UpcaseAscii(*text);
          }};
  InstallProtocol(&collation);
}

// An expression with the value and status it should give. A failing case expects the undefined
// value `{}`.
struct Case {
  Code expression;
  EXPR_VALUE value;
  EFI_STATUS status = EFI_SUCCESS;
};

// Each case is published as the condition of a control of its own and evaluated there, so lookups
// of questions, rules and strings run against a built database.
TEST_F(Expressions, EveryOpcode) {
  InstallCollation();
  // Type 3 is the 64-bit number, which computed results and question values have. The literal
  // opcodes for 8, 16 and 32 bits keep types 0, 1 and 2.
  const auto N = [](uint64_t number, int type = 3) {
    return EXPR_VALUE::Number(number, static_cast<EFI_IFR_TYPE>(type));
  };
  const auto B = EXPR_VALUE::Boolean;
  const auto T = EXPR_VALUE::Text;
  const auto S = [&](const char16_t* text) {
    return Op(EFI_IFR_STRING_REF1_OP, driver_.Text(text));
  };
  // Operands go on the stack from left to right, so `left` is the deeper one: 7 and 2 divide to 3.
  // Comparisons are signed, which makes all ones, or -1, less than 0.
  const auto Two = [](uint64_t left, uint8_t op, uint64_t right) {
    return Number(left) + Number(right) + Op(op);
  };
  const auto Ref = [](EFI_QUESTION_ID id) { return Op(EFI_IFR_QUESTION_REF1_OP, id); };
  const auto Rule = [](uint8_t id) { return Op(EFI_IFR_RULE_REF_OP, id); };
  // Shows that the right operand of a multiplication or division counts with its low 32 bits. 7 *
  // (2^32 + 2) gives 14, and dividing by 2^32 is refused like a division by zero.
  constexpr uint64_t kHigh = uint64_t{1} << 32;
  // Typed constants, because the type of an operand sets how many bytes `Op` writes. A plain 0
  // would be an int and make the opcode too long.
  constexpr uint8_t k0 = 0, k1 = 1, k2 = 2, k3 = 3;

  // Several rules show in the pairs of cases. A missing question equals 0. AND takes booleans
  // alone, while ADD accepts a boolean as 1. A shift by 65 acts as a shift by 1. Text search gives
  // all ones when nothing is found. Upper-case "TRUE" is no boolean, yet the conversion succeeds
  // with an undefined value. More than one value left on the stack is an error.
  const Case cases[] = {
      {Op(EFI_IFR_UINT8_OP, uint8_t{200}), N(200, 0)},
      {Op(EFI_IFR_UINT16_OP, uint16_t{0x1234}), N(0x1234, 1)},
      {Op(EFI_IFR_UINT32_OP, uint32_t{0x12345678}), N(0x12345678, 2)},
      {Op(EFI_IFR_UINT64_OP, uint16_t{5}), N(0)},  // Too short for its value.
      {Op(EFI_IFR_ZERO_OP), N(0, 0)},
      {Op(EFI_IFR_ONE_OP), N(1, 0)},
      {Op(EFI_IFR_ONES_OP), N(~0ull)},
      {Op(EFI_IFR_VERSION_OP), N(0x0231, 1)},
      {Op(EFI_IFR_UNDEFINED_OP), {}},

      {Equals(1, 0x102), B(true)},
      {Equals(1, 2), B(false)},
      {Equals(404, 0), B(true)},
      {Op(EFI_IFR_EQ_ID_ID_OP, uint16_t{1}, uint16_t{4}), B(true)},
      {Op(EFI_IFR_EQ_ID_ID_OP, uint16_t{1}, uint16_t{2}), B(false)},
      {Op(EFI_IFR_EQ_ID_VAL_LIST_OP, uint16_t{1}, uint16_t{2}, uint16_t{7}, uint16_t{0x102}),
       B(true)},
      {Op(EFI_IFR_EQ_ID_VAL_LIST_OP, uint16_t{404}, uint16_t{999}, uint16_t{7}), B(false)},
      {Op(EFI_IFR_THIS_OP), N(0x102)},
      {Ref(2) + Op(EFI_IFR_NOT_OP), B(false)},
      {Ref(3), T(u"ab")},
      {Number(4) + Op(EFI_IFR_QUESTION_REF2_OP), N(0x102)},
      {Number(0x10000) + Op(EFI_IFR_QUESTION_REF2_OP), {}, EFI_NOT_FOUND},
      {Number(1) + Op(EFI_IFR_QUESTION_REF3_OP), N(0x102)},
      {Number(1) + Op(EFI_IFR_QUESTION_REF3_OP, uint16_t{0}, kOtherFormset), N(77)},
      {Number(1) + Op(EFI_IFR_QUESTION_REF3_OP, kTitle), {}, EFI_NOT_FOUND},
      {Rule(1), B(true)},
      {Rule(2), {}, EFI_OUT_OF_RESOURCES},  // It refers to itself.
      {Rule(3), {}, EFI_NOT_FOUND},

      {Truth(true) + Truth(false) + Op(EFI_IFR_AND_OP), B(false)},
      {Scope(Truth(true), Truth(false) + Op(EFI_IFR_OR_OP)), B(true)},
      {Two(1, EFI_IFR_AND_OP, 1), {}, EFI_INVALID_PARAMETER},
      {Two(2, EFI_IFR_EQUAL_OP, 2), B(true)},
      {Two(2, EFI_IFR_NOT_EQUAL_OP, 2), B(false)},
      {Two(3, EFI_IFR_GREATER_THAN_OP, 2), B(true)},
      {Two(1, EFI_IFR_GREATER_EQUAL_OP, 2), B(false)},
      {Two(~0ull, EFI_IFR_LESS_THAN_OP, 0), B(true)},
      {Two(2, EFI_IFR_LESS_EQUAL_OP, 2), B(true)},
      {S(u"abc") + S(u"abd") + Op(EFI_IFR_LESS_THAN_OP), B(true)},
      {S(u"1") + Number(1) + Op(EFI_IFR_EQUAL_OP), {}, EFI_INVALID_PARAMETER},
      {Truth(false) + Number(1) + Number(2) + Op(EFI_IFR_CONDITIONAL_OP), N(2)},
      {Number(1) + Number(1) + Number(2) + Op(EFI_IFR_CONDITIONAL_OP), {}, EFI_INVALID_PARAMETER},

      {Two(6, EFI_IFR_BITWISE_AND_OP, 3), N(2)},
      {Two(6, EFI_IFR_BITWISE_OR_OP, 3), N(7)},
      {Number(1) + Op(EFI_IFR_BITWISE_NOT_OP), N(~1ull)},
      {Two(1, EFI_IFR_SHIFT_LEFT_OP, 65), N(2)},
      {Two(8, EFI_IFR_SHIFT_RIGHT_OP, 2), N(2)},
      {Truth(true) + Op(EFI_IFR_ONE_OP) + Op(EFI_IFR_ADD_OP), N(2)},
      {S(u"1") + Number(1) + Op(EFI_IFR_ADD_OP), {}, EFI_INVALID_PARAMETER},
      {Two(5, EFI_IFR_SUBTRACT_OP, 3), N(2)},
      {Two(7, EFI_IFR_MULTIPLY_OP, kHigh + 2), N(14)},
      {Two(7, EFI_IFR_DIVIDE_OP, 2), N(3)},
      {Two(7, EFI_IFR_MODULO_OP, 4), N(3)},
      {Two(7, EFI_IFR_DIVIDE_OP, kHigh), {}, EFI_INVALID_PARAMETER},
      {Two(7, EFI_IFR_MODULO_OP, 0), {}, EFI_INVALID_PARAMETER},
      {Number(4) + Op(EFI_IFR_DUP_OP) + Op(EFI_IFR_ADD_OP), N(8)},

      {S(u"0x1f") + Op(EFI_IFR_TO_UINT_OP), N(31)},
      {S(u"31") + Op(EFI_IFR_TO_UINT_OP), N(31)},
      {Number(255) + Op(EFI_IFR_TO_STRING_OP, k0), T(u"255")},
      {Number(255) + Op(EFI_IFR_TO_STRING_OP, k2), T(u"ff")},
      {Number(255) + Op(EFI_IFR_TO_STRING_OP, k3), T(u"FF")},
      {Number(255) + Op(EFI_IFR_TO_STRING_OP, uint8_t{4}), {}, EFI_UNSUPPORTED},
      {Truth(true) + Op(EFI_IFR_TO_STRING_OP, k0), T(u"True")},
      {Number(256) + Op(EFI_IFR_TO_BOOLEAN_OP), B(true)},
      {S(u"false") + Op(EFI_IFR_TO_BOOLEAN_OP), B(false)},
      {S(u"TRUE") + Op(EFI_IFR_TO_BOOLEAN_OP), {}},
      {S(u"aB") + Op(EFI_IFR_TO_LOWER_OP), T(u"ab")},
      {S(u"aB") + Op(EFI_IFR_TO_UPPER_OP), T(u"AB")},
      {Number(kHelp) + Op(EFI_IFR_STRING_REF2_OP), T(u"Help")},
      {Number(9999) + Op(EFI_IFR_STRING_REF2_OP), T(u"")},
      {S(u"abc") + Op(EFI_IFR_LENGTH_OP), N(3)},
      {S(u"ab") + S(u"cd") + Op(EFI_IFR_CATENATE_OP), T(u"abcd")},
      {S(u"ab*") + S(u"abc") + Op(EFI_IFR_MATCH_OP), B(true)},
      {S(u"abcde") + Two(1, EFI_IFR_MID_OP, 3), T(u"bcd")},
      {S(u"abcde") + Two(9, EFI_IFR_MID_OP, 3), T(u"")},
      {S(u"abAB") + S(u"AB") + Number(0) + Op(EFI_IFR_FIND_OP, k0), N(2)},
      {S(u"abAB") + S(u"AB") + Number(0) + Op(EFI_IFR_FIND_OP, k1), N(0)},
      {S(u"abAB") + S(u"ab") + Number(1) + Op(EFI_IFR_FIND_OP, k0), N(~0ull)},
      {S(u"a, b, c") + S(u", ") + Number(1) + Op(EFI_IFR_TOKEN_OP), T(u"b")},
      {S(u"a, b, c") + S(u", ") + Number(3) + Op(EFI_IFR_TOKEN_OP), T(u"")},
      {S(u"--a1") + S(u"09az") + Number(0) + Op(EFI_IFR_SPAN_OP, k0), N(2)},
      {S(u"a1b-") + S(u"09az") + Number(0) + Op(EFI_IFR_SPAN_OP, k1), N(3)},
      {S(u"a") + S(u"09") + Number(1) + Op(EFI_IFR_SPAN_OP, k0), {}, EFI_UNSUPPORTED},

      {Truth(true) + Op(EFI_IFR_SECURITY_OP, kStorage), {}, EFI_UNSUPPORTED},
      {Truth(true) + Truth(true), {}, EFI_INVALID_PARAMETER},
      {Op(EFI_IFR_NOT_OP), {}, EFI_ACCESS_DENIED},
  };

  // Question 1 reads bytes 2, 1 as 0x102, question 2 reads the next 1 as checked, and question 3
  // reads "ab" from offset 4.
  driver_.data = {2, 1, 1, 0, 'a', 0, 'b', 0};
  // The assignment shrank the data, so it is brought back to 64 bytes. The added zeros also end
  // the string.
  driver_.data.resize(64);
  // Rule 1 asks whether question 2 is checked. Rule 2 calls itself, which has to end in an error
  // and not in endless recursion.
  Code statements = Checkbox({2, kBuffer, 2}) + String({3, kBuffer, 4}, 6) +
                    Scope(Op(EFI_IFR_RULE_OP, k1), Equals(2, 1)) +
                    Scope(Op(EFI_IFR_RULE_OP, k2), Rule(2));
  // The checkbox, the string and the two rules take the first four places on the page, as a rule
  // gets a control too.
  const size_t first_case = 4;
  // Every case reuses question id 1 at offset 0, so a lookup by id reads 0x102 whichever of these
  // controls it finds. The condition around a question takes no place of its own, which keeps case
  // i at `first_case + i`.
  for (const Case& test : cases)
    statements = statements + SuppressIf(test.expression, Numeric16({1, kBuffer, 0}));
  // Question 4 is on another form and shares the storage of question 1, so comparing the two by id
  // shows that a lookup covers the whole formset.
  driver_.Publish(Form(1, statements) + Form(2, Numeric16({4, kBuffer, 0})));
  TestDriver other;
  // The same question id with another value: 77 appears when an expression names this formset,
  // 0x102 when it names none.
  other.data[0] = 77;
  other.Publish(Form(1, Numeric16({1, kBuffer, 0})), kOtherFormset);
  EnterSetup();

  for (size_t i = 0; i < std::size(cases); ++i) {
    const FORM_CONTROL& control = *Page().controls.at(first_case + i);
    EXPR_VALUE value;
    EXPECT_EQ(EvaluateIfrExpression(control, control.condition, value), cases[i].status)
        << "case " << i;
    // Compared after a failure as well, so an error may not leave half a result in `value`.
    EXPECT_TRUE(value == cases[i].value)
        << "case " << i << " gave " << value.number << Narrow(value.text);
  }
}

// Question 1 has no storage. It reads byte 8 through a map, and its write expression puts its
// value plus one in byte 9. Questions 2 and 3 lie on those bytes to make both ends visible.
TEST_F(Expressions, ReadAndWriteMapAQuestionOntoItsStorage) {
  const auto access = [](uint8_t op, uint16_t offset) {
    return Op(op, kBuffer, offset, EFI_IFR_TYPE_NUM_SIZE_8);
  };
  // Two pairs, 1 to 2 and 2 to 50. The byte holds 2, so the result is 50. Going on to map a result
  // again, or swapping the pairs, would give something else.
  const Code map = Scope(Op(EFI_IFR_MAP_OP), Number(1) + Number(2) + Number(2) + Number(50));
  const Code read = Op(EFI_IFR_READ_OP) + Scope(access(EFI_IFR_GET_OP, 8), map);
  // Takes the question's own value, adds 1 and stores the sum: 50 becomes 51.
  const Code write =
      Op(EFI_IFR_WRITE_OP) +
      Scope(Op(EFI_IFR_THIS_OP), Number(1) + Op(EFI_IFR_ADD_OP) + access(EFI_IFR_SET_OP, 9));
  driver_.data[8] = 2;
  driver_.Publish(
      Scope(Op(EFI_IFR_FORM_MAP_OP, uint16_t{1}, kHelp, EFI_HII_STANDARD_FORM_GUID),
            Scope(OneOf8({1}), read + write) + OneOf8({2, kBuffer, 8}) + OneOf8({3, kBuffer, 9})));
  EnterSetup();
  GetControlConditionState(Question(1));
  EXPECT_EQ(Value(1), 50u);
  EXPECT_EQ(Value(3), 51u);

  // A value without a pair gives no result, and the question keeps the 50 it had.
  Change(2, 7);  // Not in the map.
  GetControlConditionState(Question(1));
  EXPECT_EQ(Value(1), 50u);
}

// Suppressed outranks grayed whichever of the two is outside, as question 3 shows. A condition
// that fails to evaluate counts as not met, so question 4 is normal and question 5 is grayed by
// its inner condition. A condition around a form reaches the questions on it, as for question 8,
// but not those of the next form.
TEST_F(Conditions, TheStrongestEnclosingConditionWins) {
  const Code yes = Truth(true), no = Truth(false), failing = Op(EFI_IFR_NOT_OP);
  Code deep = SuppressIf(yes, Action({7}));
  // Eighty levels that do not hold surround one that does. Question 7 is suppressed only if the
  // walk gets through them all.
  for (int level = 0; level < 80; ++level) deep = GrayOutIf(no, deep);
  driver_.Publish(Form(1, SuppressIf(no, GrayOutIf(yes, Action({1})) + Action({2})) +
                              GrayOutIf(yes, SuppressIf(yes, Action({3}))) +
                              SuppressIf(failing, Action({4}) + GrayOutIf(yes, Action({5}))) +
                              Action({6}) + deep) +
                  GrayOutIf(yes, Form(2, SuppressIf(no, Action({8})))) + Form(3, Action({9})));
  EnterSetup();
  std::vector<CTL_CONDITION_STATE> states;
  for (EFI_QUESTION_ID id = 1; id <= 9; ++id)
    states.push_back(GetControlConditionState(Question(id)));
  EXPECT_THAT(states,
              ElementsAre(COND_GRAYED, COND_NORMAL, COND_SUPPRESSED, COND_NORMAL, COND_GRAYED,
                          COND_NORMAL, COND_SUPPRESSED, COND_GRAYED, COND_NORMAL));

  // These flag bits let the access level decide in place of the form. The suppressed question
  // becomes normal, then grayed once the level is lowered to user.
  Question(3).flags |= 2 << 1;
  EXPECT_EQ(GetControlConditionState(Question(3)), COND_NORMAL);
  AccessLevel = ACCESS_LEVEL::kUser;
  EXPECT_EQ(GetControlConditionState(Question(3)), COND_GRAYED);
}

// Conditions of options are evaluated each time the choices are collected. Checking question 1
// removes the 2, so the 3 moves up to index 1.
TEST_F(Conditions, SuppressedOptionsAreNoChoices) {
  Show(Checkbox({1}) +
       Scope(OneOf8({2}), Option<uint8_t>(1) + SuppressIf(Equals(1, 1), Option<uint8_t>(2)) +
                              Option<uint8_t>(3)));
  EXPECT_EQ(CollectControlChoices(Question(2)).choices.size(), 3u);
  Change(1, 1);
  EXPECT_EQ(CollectControlChoices(Question(2)).choices.at(1).value, 3u);
}

// The check reads its own question through THIS, so it has to be tied to the question that
// encloses it. The last check would always hold, but it belongs to no question and raises nothing.
TEST_F(Conditions, ACheckSeesTheValueOfItsQuestion) {
  const Code too_high = Op(EFI_IFR_THIS_OP) + Number(100) + Op(EFI_IFR_GREATER_THAN_OP);
  Show(Scope(Numeric16({1}),
             Check(EFI_IFR_INCONSISTENT_IF_OP, 0, Truth(false)) +
                 Check(EFI_IFR_INCONSISTENT_IF_OP, driver_.Text(u"Too high"), too_high)) +
       SuppressIf(Truth(false), Check(EFI_IFR_INCONSISTENT_IF_OP, kHelp, Truth(true))));
  EXPECT_FALSE(ShowInconsistentError(Page()));
  // 101 is the first value above the limit of 100. One message means that the other two checks
  // stayed silent.
  Change(1, 101);
  EXPECT_TRUE(ShowInconsistentError(Page()));
  EXPECT_THAT(messages, ElementsAre(u"Inconsistency error: Too high"));
}

}  // namespace
