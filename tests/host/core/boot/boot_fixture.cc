/*
 * Gives the boot tests a small engine: the generated strings, a table of variables at their fixed
 * numbers, and a message box that answers by itself. A test stores its options and orders as
 * firmware variables, calls PowerOn to have them read and enumerated, and then looks at the stored
 * variables again. The free functions build device paths for those options.
 */
#include "tests/host/core/boot/boot_fixture.h"

#include "core/boot/legacy_order.h"
#include "core/boot/variable_names.h"
#include "core/devices/hdd_security.h"
#include "core/form_tables.h"
#include "core/hii_strings.h"
#include "core/post/post_services.h"
#include "core/setup_data.h"
#include "platform/board_variables.h"
#include "platform/format.h"
#include "tests/host/firmware/hii.h"

namespace {

void DefineVariables() {
  const auto define = [](VariableNumber number, std::u16string_view name, const EFI_GUID& guid) {
    FormVariableTable[number].SetName(name);
    FormVariableTable[number].guid = guid;
    FormVariableTable[number].flags = VAR_EFI;
  };
  FormVariableTable.resize(kVarDeleteDriverOption + 1);
  // Gives each slot a name of its own first, such as "Variable7", so that no number is left
  // without one. The definitions below then replace those that the engine looks for by name.
  for (VariableNumber number = 0; number < FormVariableTable.size(); ++number) {
    define(number, Format(u"Variable%d", number), kBoardFormsetGuid);
  }
  define(kVarSetup, SetupVariable::kName, SetupVariable::kGuid);
  define(kVarHddSecurity, HDD_SECURITY_RECORD::kName, HDD_SECURITY_RECORD::kGuid);
  define(kVarBootOrder, u"BootOrder", kGlobalVariableGuid);
  define(kVarDriverOrder, u"DriverOrder", kGlobalVariableGuid);
  define(kVarLegacyDevOrder, kLegacyDevOrderName, kLegacyDevOrderGuid);
  define(kVarBootOptionCount, u"BootManager", kBootManagerGuid);
  define(kVarHealthControllerCount, u"DrvHealthCtrlCnt",
         Guid("58279C2D-FB19-466E-B42E-CD437016DC25"));
  // A copy, so it has to follow the last definition.
  SetupData().variables.assign(FormVariableTable.begin(), FormVariableTable.end());
}

}  // namespace

std::vector<uint8_t> ToBytes(ByteSpan bytes) { return {bytes.begin(), bytes.end()}; }

DevicePath FilePath(std::u16string_view name) { return DevicePath().AppendFile(name); }

DevicePath SataDiskPath(uint16_t port) {
  return DevicePath()
      .AppendNode(PCI_DEVICE_PATH{.Function = 1, .Device = 0})
      .AppendNode(SATA_DEVICE_PATH{.HBAPortNumber = port});
}

// A partition node on its own, without the disk before it. The signature fills the first byte and
// leaves the others zero; type 1 marks it as the signature of an MBR disk.
DevicePath PartitionNode(uint32_t number, uint8_t signature) {
  return DevicePath().AppendNode(HARDDRIVE_DEVICE_PATH{
      .PartitionNumber = number, .Signature = {signature}, .MBRType = 1, .SignatureType = 1});
}

// The event holds the address of count_, so a counter must stay where it was constructed. count_
// is declared before event_, so it is set to 0 before the event exists and outlives it.
EventCounter::EventCounter(const EFI_GUID& name)
    : event_(Event::OnProtocol(
          name, [](EFI_EVENT, void* count) { ++*static_cast<int*>(count); }, &count_)) {}

void BootFixture::SetUp() {
  sim::InstallCollation();
  EngineHiiHandle = sim::AddPackageList(sim::ReadHostFile(BUILD_FOLDER "generated/strings.hii"));
  ASSERT_EQ(LocateHiiProtocols(), EFI_SUCCESS);
  DefineVariables();
  // Replaces the dialog by one that notes its text and returns at once with the chosen answer. The
  // lambda captures nothing, which lets it serve as a plain function pointer, and so messages and
  // answer are static.
  PostServices.MessageBox = [](const char16_t*, const char16_t* text, ButtonLayout,
                               uint8_t* choice) {
    messages.emplace_back(text);
    *choice = answer;
    return EFI_SUCCESS;
  };
}

// Stores the option alone. It does not enter the boot order, which PutOrder writes as a whole.
void BootFixture::PutOption(uint16_t number, const std::u16string& name, uint32_t attributes,
                            ByteSpan path_list) {
  const DevicePath file = FilePath(name);
  sim::PutVariable(BootOptionVariableName(number), kGlobalVariableGuid,
                   sim::LoadOption(attributes, name, path_list.empty() ? file.bytes() : path_list));
}

void BootFixture::PutOrder(const Numbers& order, const char16_t* name) {
  // The numbers are stored as they lie in memory, two bytes each: {1, 2} becomes a value of four
  // bytes.
  sim::PutVariable(name, kGlobalVariableGuid, ToBytes(BytesOf(order)));
}

Numbers BootFixture::StoredOrder(const char16_t* name) {
  return ParseOptionNumbers(sim::VariableValue(name, kGlobalVariableGuid));
}

bool BootFixture::IsStoredActive(uint16_t number) {
  // The attributes come first in a load option, low byte first, and the active flag is their
  // lowest bit. An empty value makes at() throw, which fails the test.
  return sim::VariableValue(BootOptionVariableName(number), kGlobalVariableGuid).at(0) & 1;
}

void BootFixture::PowerOn() {
  ASSERT_EQ(LoadVariableCache(), EFI_SUCCESS);
  ASSERT_EQ(EnumerateBootOptions(), EFI_SUCCESS);
  // Loaded a second time so that the cache holds the variables as the enumeration left them.
  ASSERT_EQ(LoadVariableCache(), EFI_SUCCESS);
}

VariableNumber BootFixture::AddVariable(const char16_t* name, const EFI_GUID& guid) {
  FORM_VARIABLE& variable = FormVariableTable.emplace_back();
  variable.SetName(name);
  variable.guid = guid;
  variable.flags = VAR_EFI;
  // The number is the index of the new last entry. SetupData().variables is not extended.
  return static_cast<VariableNumber>(FormVariableTable.size() - 1);
}

// Writes the question by hand in the binary form of the firmware's forms. The lengths count the
// fields: 2 bytes of header, 11 for the question, 1 for the flags and 6 for minimum, maximum and
// step make 20, and the option has 8. A field that is added or resized needs a new length.
FORM_CONTROL BootFixture::MakeOneOf(VariableNumber variable, uint16_t offset) {
  constexpr uint8_t kScope = 0x80;
  constexpr uint8_t kSixteenBits = 1;
  ByteWriter ifr;
  // The scope bit in the length makes the option belong to the question, until the end opcode
  // closes the scope.
  ifr.U8(EFI_IFR_ONE_OF_OP).U8(20 | kScope).U16(0).U16(0).U16(1).U16(1).U16(offset).U8(0);
  ifr.U8(kSixteenBits).Zeros(6);
  ifr.U8(EFI_IFR_ONE_OF_OPTION_OP).U8(8).U16(1).U8(kSixteenBits).U8(kSixteenBits).U16(0xFFFF);
  ifr.U8(EFI_IFR_END_OP).U8(2);

  FORM_CONTROL control;
  control.hii_handle = EngineHiiHandle;
  control.kind = FORM_CTL_ONE_OF;
  control.variable = variable;
  control.has_storage = true;
  control.block = MakeRef<IfrBlock>();
  control.block->bytes = Buffer::CopyOf(ifr.bytes());
  // The opcode is taken from the block's own copy of the bytes, so that copy must be in place
  // first.
  control.opcode = control.block->OpcodeAt(0);
  return control;
}
