// A driver's answer to ExtractConfig, for a buffer, a named number and a named text.

#include "core/form_tables.h"
#include "forms/config_routing.h"
#include "tests/fuzz/fuzz.h"
#include "tests/host/forms/forms_fixture.h"

namespace {

TestDriver driver;

// The lookup is not checked, so `id` must be one of the questions that SetUp publishes.
const FORM_VARIABLE& VariableOf(EFI_QUESTION_ID id) {
  return FormVariableTable[FindQuestion(FindFirstPageOfFormset(kFormset)->number, id)->variable];
}

}  // namespace

void fuzz::SetUp() {
  using namespace ifr;
  sim::LoadBoardForms();
  // Question 1 is a number at offset 0 of the buffer, 2 the number named N and 3 the text named T.
  driver.Publish(Form(1, Numeric16({1, kBuffer, 0}) + Numeric16({2, kNamed, driver.Text(u"N")}) +
                             String({3, kNamed, driver.Text(u"T")}, 8)));
  PrepareSetupVariables();
}

std::vector<fuzz::Bytes> fuzz::Seeds() {
  const std::string_view answer =
      "GUID=00&NAME=0041&PATH=7fff0400&OFFSET=0&WIDTH=2&VALUE=12aB&OFFSET=0003&WIDTH=10&VALUE=1"
      "&N=0102&T=004100420000&GUID=00&NAME=&PATH=&ALTCFG=0000&OFFSET=0&WIDTH=1&VALUE=ff";
  return {Join({BytesOf(answer)})};
}

void fuzz::Run(ByteSpan input) {
  // Each byte becomes one character, so the answer holds none above 0xFF.
  driver.on_extract = [input](auto&) { return std::u16string(input.begin(), input.end()); };
  for (const EFI_QUESTION_ID id : {1, 2, 3}) {
    const FORM_VARIABLE& variable = VariableOf(id);
    // The remainder is below the variable's size, so at least one byte is asked for. With 101
    // bytes of input and a variable of two, the offset is 1 and the width 1.
    const size_t offset = input.size() % variable.size;
    Buffer value;
    if (EFI_ERROR(ExtractVariableConfig(variable, value, offset, variable.size - offset))) continue;
    Require(value.size() == variable.size - offset, "the value has the width that was asked for");
  }
}
