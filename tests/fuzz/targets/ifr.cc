// The statements of a driver's formset and their expressions, through all that setup does with
// them. Then the driver replaces them by their first half.

#include <random>

#include "app/dialogs/setting_changes.h"
#include "core/form_tables.h"
#include "engine/entry.h"
#include "forms/actions.h"
#include "forms/build.h"
#include "forms/changes.h"
#include "forms/conditions.h"
#include "forms/ifr_readers.h"
#include "forms/page_values.h"
#include "forms/row_controls.h"
#include "tests/fuzz/fuzz.h"
#include "tests/host/forms/forms_fixture.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t max_size);

namespace {

using namespace ifr;

TestDriver driver;

std::vector<Code> SplitOpcodes(ByteSpan bytes) {
  std::vector<Code> opcodes;
  for (IfrOpcode opcode(bytes); opcode; opcode = opcode.Next()) {
    opcodes.emplace_back(opcode.Bytes().begin(), opcode.Bytes().end());
  }
  return opcodes;
}

// A package whose scopes do not balance is refused as a whole, which would end most runs early.
Code Balanced(ByteSpan bytes) {
  Code code;
  size_t depth = 0;
  for (const Code& opcode : SplitOpcodes(bytes)) {
    const bool opens = opcode[1] & EFI_IFR_SCOPE;
    if (opcode[0] == EFI_IFR_END_OP && (depth == 0 || opens)) continue;
    depth += opens - (opcode[0] == EFI_IFR_END_OP);
    code = std::move(code) + opcode;
  }
  while (depth-- > 0) code = std::move(code) + Op(EFI_IFR_END_OP);
  return code;
}

void ShowAndEdit(const FORM_CONTROL& control) {
  GetControlConditionState(control);
  CollectControlChoices(control);
  LoadControlValue(control);
  GetControlText(control);
  GetControlValueText(control, GetControlBytes(control));
  if (control.kind == FORM_CTL_RESET_BUTTON) ApplyDefaultStoreToPage(control, 0);
  if (control.kind == FORM_CTL_ACTION) CallActionCallback(control, control.question_id);
  if (EFI_TIME time; control.kind == FORM_CTL_DATE || control.kind == FORM_CTL_TIME) {
    if (!EFI_ERROR(GetControlDateTime(control, time))) SetControlDateTime(control, time);
  }
  SaveOldControlValue(&control);
  SetControlNumber(control, GetControlNumber(control) + 1);
  CallControlCallback(control, control.question_id, ENGINE_CALLBACK_ACTION::kChange);
}

void VisitPages() {
  for (const FORM_PAGE& page : FormPageTable) {
    if (page.hii_handle != driver.handle) continue;
    CurrentFormPage = page.number;
    for (const RowControl& row : ListRowControls(page)) ShowAndEdit(row.control);
    ShowInconsistentError(page);
    page.number % 2 ? SavePageValues(page.number) : DiscardPageValues(page.number);
  }
}

Code Statements() {
  const Code options = Option<uint8_t>(0) + SuppressIf(Equals(1, 1), Option<uint8_t>(1, 0x30));
  const Code sum = Op(EFI_IFR_QUESTION_REF1_OP, uint16_t{2}) + Number(3) + Op(EFI_IFR_ADD_OP);
  return Scope(Checkbox({1, kBuffer, 0, kCallback}),
               Check(EFI_IFR_NO_SUBMIT_IF_OP, 1, Truth(false))) +
         Scope(Numeric16({2, kEfi, 0}),
               Default<uint16_t>(0, 20) + Op(EFI_IFR_REFRESH_OP, uint8_t{1})) +
         GrayOutIf(Equals(2, 20), Scope(OneOf8({3, kNamed, 1, kCallback}), options)) +
         Scope(Numeric16({4, kBuffer, 2}), DefaultExpression(sum)) + Text(1, 2) + Link(2, {5});
}

Code RareStatements() {
  return String({6, kBuffer, 8, kCallback}, 8) + Password({7, kBuffer, 24}, 8) +
         Action({8, 0, 0xFFFF, kCallback}) +
         Question(EFI_IFR_DATE_OP, {9, kBuffer, 40}, uint8_t{0}) +
         Question(EFI_IFR_TIME_OP, {10}, uint8_t{0x10}) +
         Scope(Question(EFI_IFR_ORDERED_LIST_OP, {11, kBuffer, 48, kCallback}, uint8_t{2},
                        uint8_t{0}),
               Option<uint16_t>(1) + Option<uint16_t>(2)) +
         Op(EFI_IFR_RESET_BUTTON_OP, kTitle, kHelp, uint16_t{0}) +
         Question(EFI_IFR_REF_OP, {12}, uint16_t{1}, uint16_t{6}, kFormset, kTitle);
}

// One form for each operator, with operands of both kinds on the stack.
std::vector<fuzz::Bytes> ExpressionSeeds() {
  const Code text = Op(EFI_IFR_STRING_REF1_OP, kTitle);
  const Code rule = Scope(Op(EFI_IFR_RULE_OP, uint8_t{0}), Equals(1, 0));
  std::vector<fuzz::Bytes> seeds;
  for (uint8_t code = EFI_IFR_TO_LOWER_OP; code <= EFI_IFR_CATENATE_OP; ++code) {
    const Code test = Op(code, uint16_t{0});
    seeds.push_back(Form(1, rule + SuppressIf(Number(1) + Number(2) + test, Checkbox({1})) +
                                GrayOutIf(text + text + Number(0) + test, Text(1))));
  }
  return seeds;
}

Code MappedForm() {
  constexpr EFI_GUID kStandardForm = Guid("3BD2F4EC-E524-46E4-A9D8-510117425562");
  const Code place = Op(EFI_IFR_GET_OP, kBuffer, uint16_t{4}, uint8_t{0});
  const Code read =
      Scope(Op(EFI_IFR_READ_OP), Scope(place, Scope(Op(EFI_IFR_MAP_OP), Number(0) + Number(1))));
  const Code write =
      Scope(Op(EFI_IFR_WRITE_OP),
            Scope(Op(EFI_IFR_THIS_OP), Op(EFI_IFR_SET_OP, kBuffer, uint16_t{4}, uint8_t{0})));
  return Scope(Op(EFI_IFR_FORM_MAP_OP, uint16_t{1}, kTitle, kStandardForm),
               Scope(Numeric16({1, kBuffer, 0}), read + write));
}

void MutateOpcode(Code& opcode) {
  const size_t size = opcode.size();
  opcode.resize(std::min<size_t>(size + sizeof(uint64_t), EFI_IFR_LENGTH_MASK));
  opcode.resize(
      std::max(LLVMFuzzerMutate(opcode.data(), size, opcode.size()), sizeof(EFI_IFR_OP_HEADER)));
  opcode[1] = (opcode[1] & EFI_IFR_SCOPE) | opcode.size();
}

}  // namespace

// Half of the mutations work on whole opcodes, and so leave the lengths right.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t max_size,
                                          unsigned seed) {
  std::minstd_rand random(seed);
  std::vector<Code> opcodes = SplitOpcodes({data, size});
  if (opcodes.empty() || random() % 2) return LLVMFuzzerMutate(data, size, max_size);

  const auto any = [&] { return opcodes.begin() + random() % opcodes.size(); };
  switch (random() % 5) {
    case 0:
      opcodes.erase(any());
      break;
    case 1:
      opcodes.insert(any(), Code(*any()));
      break;
    case 2:
      opcodes.insert(any(), Op(random() % (EFI_IFR_MATCH2_OP + 1), uint64_t{random() % 4}));
      break;
    default:
      MutateOpcode(*any());
  }
  ByteWriter out;
  for (const Code& opcode : opcodes) out.Bytes(opcode);
  return CopyBytes({data, max_size}, out.bytes());
}

void fuzz::SetUp() {
  // Without the board's own forms a run takes a tenth of the time.
  sim::RemovePackageList(sim::LoadBoardForms());
  PostServices.MessageBox = [](auto...) { return EFI_SUCCESS; };
  driver.on_callback = [](const DriverCall& call) {
    return call.id % 2 ? EFI_SUCCESS : EFI_ABORTED;
  };
  driver.Publish({});
}

std::vector<fuzz::Bytes> fuzz::Seeds() {
  std::vector<Bytes> seeds = ExpressionSeeds();
  seeds.push_back(Form(1, Statements()) + Form(2, RareStatements()));
  seeds.push_back(MappedForm());
  return seeds;
}

void fuzz::Run(ByteSpan input) {
  IsWellFormedIfr(input);
  driver.Update(Balanced(input));
  PrepareSetupVariables();
  VisitPages();
  EngineLoadDefaults(StdDefaultsCache);
  EngineSaveChanges();

  driver.Update(Balanced(input.first(input.size() / 2)));
  ApplyFormPackageChanges();
  VisitPages();

  FreeVariableCaches();
  FreeFormDatabase();
  std::ranges::fill(driver.data, 0);
  driver.actions.clear();
  fake_setup.calls.clear();
}
