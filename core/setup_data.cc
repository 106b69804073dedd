#include "core/setup_data.h"

#include "core/form_database.h"
#include "platform/bytes.h"
#include "platform/device_path.h"
#include "platform/firmware.h"
#include "platform/uefi/image.h"

namespace {

constexpr EFI_GUID kSetupDataSection = Guid("FE612B72-203C-47B1-8560-A66D946EB371");

// The stored records. tools/forms/setup_data.py writes them.

struct StoredHeader {
  uint8_t signature[20];
  EFI_GUID root_formset_guid;
  uint32_t reserved;
  // From the start of the setup data.
  uint32_t screen_header;
  uint32_t page_table;
  uint32_t control_pool;
  uint32_t variable_table;
  uint32_t formset_origins;
  uint32_t special_controls;
  uint32_t formset_table;
};
static_assert(offsetof(StoredHeader, screen_header) == 40 && sizeof(StoredHeader) == 68);

struct StoredScreenHeader {
  uint64_t reserved;
  SETUP_SCREEN_HEADER strings;
};

// The offsets of its controls in the control pool follow.
struct StoredPage {
  uint64_t hii_handle;
  uint16_t formset;
  uint16_t form_id;
  uint16_t reserved_12;
  uint16_t title_id;
  uint16_t number;
  uint16_t parent;
  uint32_t flags;
  uint32_t reserved_24;
  uint32_t control_count;
};
static_assert(sizeof(StoredPage) == 32);

// The manufacturing default, the standard default and the default list follow.
struct StoredControl {
  uint64_t hii_handle;
  uint32_t variable;
  uint16_t question_id;
  uint16_t device_path_id;
  uint8_t default_count;
  uint16_t ref_question_id;
  uint16_t kind;
  uint16_t page;
  uint32_t destination_page;
  uint32_t flags;
  uint16_t help_id;
  uint16_t reserved[3];
  uint64_t opcode_offset;
  int64_t condition_distance;  // From the opcode; 0 for none.
  uint16_t data_width;
  uint16_t default_width;
  uint16_t prompt_id;
};
static_assert(offsetof(StoredControl, opcode_offset) == 40 && sizeof(StoredControl) == 64);

struct StoredFormset {
  EFI_GUID guid;
  uint16_t formset_class;
  uint16_t subclass;
};
static_assert(sizeof(StoredFormset) == 20);

// One for each formset but the root formset.
struct FORMSET_ORIGIN_RECORD {
  uint32_t package_length;
  uint32_t reserved;
};

Buffer loaded_section;

// The records of the offset index at the start of `index`, each with all that follows it.
std::vector<ByteSpan> IndexedRecords(ByteSpan index, ByteSpan base) {
  ByteReader in(index);
  std::vector<ByteSpan> records(in.U32());
  for (ByteSpan& record : records) record = base.subspan(in.U32());
  return records;
}

std::vector<ByteSpan> IndexedRecords(ByteSpan index) { return IndexedRecords(index, index); }

PrecompiledControl DecodeControl(ByteSpan record) {
  ByteReader in(record);
  const auto stored = in.Read<StoredControl>();
  const auto read_value = [&] {
    const ByteSpan value = in.Bytes(stored.default_width);
    return std::vector(value.begin(), value.end());
  };
  const uint64_t condition = stored.opcode_offset + stored.condition_distance;
  PrecompiledControl control = {
      .variable = stored.variable,
      .question_id = stored.question_id,
      .device_path_id = stored.device_path_id,
      .ref_question_id = stored.ref_question_id,
      .kind = stored.kind,
      .page = stored.page,
      .destination_page = stored.destination_page,
      .flags = stored.flags,
      .help_id = stored.help_id,
      .prompt_id = stored.prompt_id,
      .opcode_offset = static_cast<uint32_t>(stored.opcode_offset),
      .condition_offset = stored.condition_distance ? static_cast<uint32_t>(condition) : 0,
      .manufacturing_default = read_value(),
      .standard_default = read_value(),
      .defaults = {},
  };
  for (size_t i = 0; i < stored.default_count; ++i) {
    control.defaults.push_back({in.U16(), read_value()});
  }
  return control;
}

PrecompiledPage DecodePage(ByteSpan record, ByteSpan control_pool) {
  ByteReader in(record);
  const auto stored = in.Read<StoredPage>();
  PrecompiledPage page = {stored.formset,
                          stored.form_id,
                          stored.title_id,
                          stored.number,
                          stored.parent,
                          stored.flags,
                          {}};
  for (size_t i = 0; i < stored.control_count; ++i) {
    page.controls.push_back(DecodeControl(control_pool.subspan(in.U32())));
  }
  return page;
}

std::vector<PrecompiledFormset> DecodeFormsets(ByteSpan table, ByteSpan origin_table) {
  std::vector<PrecompiledFormset> formsets;
  ByteReader origins(origin_table);
  for (const ByteSpan record : IndexedRecords(table)) {
    const auto stored = ByteReader(record).Read<StoredFormset>();
    const uint32_t length =
        formsets.empty() ? 0 : origins.Read<FORMSET_ORIGIN_RECORD>().package_length;
    formsets.push_back({stored.guid, stored.formset_class, stored.subclass, length});
  }
  return formsets;
}

// A special-control record is stored in the layout of a variable record.
SPECIAL_CONTROL_RECORD DecodeSpecialControl(ByteSpan record) {
  const auto stored = ByteReader(record).Read<FORM_VARIABLE>();
  return {stored.guid, std::u16string(stored.Name()), static_cast<uint8_t>(stored.attributes),
          static_cast<SPECIAL_CONTROL_KIND>(stored.varstore_id)};
}

}  // namespace

SETUP_DATA& SetupData() {
  static SETUP_DATA data;
  return data;
}

EFI_STATUS LoadSetupData(EFI_HANDLE image) {
  const auto* loaded = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image);
  if (!loaded || !HandleProtocol<EFI_FIRMWARE_VOLUME2_PROTOCOL>(loaded->DeviceHandle)) {
    return EFI_UNSUPPORTED;
  }
  const std::optional<DevicePath> path = DevicePath::FromFirmware(loaded->FilePath);
  const auto file = path ? path->Find<MEDIA_FW_VOL_FILEPATH_DEVICE_PATH>() : std::nullopt;
  if (!file) return EFI_NOT_FOUND;

  for (size_t instance = 0;; ++instance) {
    Buffer section = ReadVolumeSection(loaded->DeviceHandle, file->FvFileName,
                                       EFI_SECTION_FREEFORM_SUBTYPE_GUID, instance);
    if (!section) return EFI_NOT_FOUND;
    if (ByteReader(section.bytes()).Read<EFI_GUID>() == kSetupDataSection) {
      loaded_section = std::move(section);
      return EFI_SUCCESS;
    }
  }
}

void ParseSetupData() {
  if (!loaded_section) return;
  SetupData() = DecodeSetupData(loaded_section.bytes().subspan(sizeof kSetupDataSection));
  FreePoolAndClear(loaded_section);
  SeedFormDatabase();
}

SETUP_DATA DecodeSetupData(std::span<const uint8_t> bytes) {
  const auto header = ByteReader(bytes).Read<StoredHeader>();
  SETUP_DATA data;
  data.root_formset_guid = header.root_formset_guid;
  data.screen_header =
      ByteReader(bytes.subspan(header.screen_header)).Read<StoredScreenHeader>().strings;
  data.formsets = DecodeFormsets(
      bytes.subspan(header.formset_table),
      bytes.subspan(header.formset_origins, header.special_controls - header.formset_origins));
  // Unlike the other indexes, the page index counts from the start of the setup data.
  for (const ByteSpan record : IndexedRecords(bytes.subspan(header.page_table), bytes)) {
    data.pages.push_back(DecodePage(record, bytes.subspan(header.control_pool)));
  }
  for (const ByteSpan record : IndexedRecords(bytes.subspan(header.variable_table))) {
    data.variables.push_back(ByteReader(record).Read<FORM_VARIABLE>());
  }
  for (const ByteSpan record : IndexedRecords(bytes.subspan(header.special_controls))) {
    data.special_controls.push_back(DecodeSpecialControl(record));
  }
  return data;
}

const SPECIAL_CONTROL_RECORD* FindSpecialControlRecord(const EFI_GUID& variable_guid) {
  for (const SPECIAL_CONTROL_RECORD& record : SetupData().special_controls) {
    if (record.guid == variable_guid) return &record;
  }
  return nullptr;
}
