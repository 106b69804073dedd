// The setup data: the board's own forms, precompiled by tools/compile_forms.py and stored as a
// section of the driver's firmware file. It seeds the form database, fixes the engine variable
// numbers and lists the special controls. It is decoded once at load and lives until reset.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/variables/form_variable.h"
#include "core/variables/numbers.h"
#include "platform/uefi/base.h"

// What activating a special control does, and which list a template control stands for.
enum SPECIAL_CONTROL_KIND : uint32_t {
  SPECIAL_NO_KIND = 0,  // What a record without SPECIAL_HAS_KIND, or too short to hold one, reads.
  SPECIAL_BOOT_OPTION = 1,
  SPECIAL_EXIT_ACTION = 2,
  SPECIAL_DRIVER_CALLBACK = 3,
  SPECIAL_LANGUAGE = 5,
  SPECIAL_LEGACY_GROUP = 7,
  SPECIAL_HDD_SECURITY = 8,
  SPECIAL_DRIVER_PAGE = 14,
  SPECIAL_DRIVER_HEALTH_COUNT = 16,
  SPECIAL_DRIVER_HEALTH_REPAIR = 17,
  SPECIAL_DRIVER_OPTION = 18,
};

enum SPECIAL_CONTROL_FLAGS : uint32_t {
  SPECIAL_HAS_KIND = 0x01,         // `kind` says what the control does.
  SPECIAL_BOOTS_FV_FILE = 0x02,    // Boots the firmware-volume file named `guid`.
  SPECIAL_BOOTS_PATHS = 0x04,      // Boots the first of the '|'-separated paths in `text`.
  SPECIAL_NOTIFIES_DRIVER = 0x08,  // The driver is told before the template is expanded.
};

// A control is special when its condition tests a question stored in a variable with this GUID.
struct SPECIAL_CONTROL_RECORD {
  EFI_GUID guid = {};
  std::u16string text;  // The variable's name, or the paths to boot.
  uint32_t flags = 0;   // SPECIAL_CONTROL_FLAGS.
  SPECIAL_CONTROL_KIND kind = SPECIAL_NO_KIND;
};

struct PrecompiledDefault {
  uint16_t store_id = 0;
  std::vector<uint8_t> value;
};

struct PrecompiledControl {
  VariableNumber variable = 0;  // 0 also for a question without storage (VarStoreId 0).
  uint16_t question_id = 0;
  uint16_t device_path_id = 0;
  uint16_t ref_question_id = 0;
  uint16_t kind = 0;  // FORM_CTL_KIND.
  uint16_t page = 0;
  uint32_t destination_page = 0;  // 0xFFFF unless the control is a page link.
  uint32_t flags = 0;             // CONTROL_FLAGS.
  uint16_t help_id = 0;
  uint16_t prompt_id = 0;
  // From the start of the form package, header included; 0 for a check, which has no opcode.
  uint32_t opcode_offset = 0;
  // Of the outermost enclosing condition, from the start of the form package too; 0 for none.
  uint32_t condition_offset = 0;
  // Both slots have the default width; they are empty for a control without defaults.
  std::vector<uint8_t> manufacturing_default;
  std::vector<uint8_t> standard_default;
  std::vector<PrecompiledDefault> defaults;
};

struct PrecompiledPage {
  uint16_t formset = 0;  // Index into SETUP_DATA::formsets.
  uint16_t form_id = 0;
  uint16_t title_id = 0;
  uint16_t number = 0;
  uint16_t parent = 0;
  uint32_t flags = 0;  // PAGE_FLAGS.
  std::vector<PrecompiledControl> controls;
};

struct PrecompiledFormset {
  EFI_GUID guid = {};
  uint16_t formset_class = 0;
  uint16_t subclass = 0;
  // The length of the form package that the pages were compiled from; 0 for the root formset.
  uint32_t package_length = 0;
};

// String ids in the engine's package for a text-mode page that brings no title of its own.
struct SETUP_SCREEN_HEADER {
  uint16_t title_id = 0;
  uint16_t footer_id = 0;
};

struct SETUP_DATA {
  EFI_GUID root_formset_guid = {};
  SETUP_SCREEN_HEADER screen_header;
  std::vector<PrecompiledFormset> formsets;  // Formset 0 is the root formset.
  std::vector<PrecompiledPage> pages;        // Page 0 is the root page.
  std::vector<FORM_VARIABLE> variables;      // Entry N is engine variable N.
  std::vector<SPECIAL_CONTROL_RECORD> special_controls;
};

// Empty until ParseSetupData has run.
SETUP_DATA& SetupData();

// Finds the setup data's section in the driver's own firmware file and keeps it.
EFI_STATUS LoadSetupData(EFI_HANDLE image);

// Decodes the loaded section into SetupData() and seeds the form database's tables with it.
void ParseSetupData();

// Decodes stored setup data. It is part of the driver's own file, so its content is trusted.
SETUP_DATA DecodeSetupData(std::span<const uint8_t> bytes);

// The special-control record for variables with this GUID, or null.
const SPECIAL_CONTROL_RECORD* FindSpecialControlRecord(const EFI_GUID& variable_guid);
