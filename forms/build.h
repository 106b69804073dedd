// Building the form database from the form packages in the HII database.
#pragma once

#include <optional>
#include <vector>

#include "core/form_database.h"

inline constexpr char16_t kDynamicPageCountName[] = u"DynamicPageCount";
inline constexpr EFI_GUID kDynamicPageCountGuid = Guid("B63BF800-F267-4F55-9217-E97FB3B69846");

// A package list that the database has taken in.
struct FORM_HANDLE_ITEM {
  EFI_HII_HANDLE hii_handle = nullptr;
  Ref<IfrBlock> package;  // The engine's copy of its form package.
  FORMSET_ENTRY formset;
  bool precompiled = false;  // The setup data knows its formset.
  bool counted = false;      // It is part of DynamicPageCount.

  IfrOpcode FormsetOpcode() const { return package->OpcodeAt(sizeof(EFI_HII_PACKAGE_HEADER)); }
};
extern std::vector<FORM_HANDLE_ITEM> FormHandleItems;

// Takes over the precompiled pages that still match their packages and parses all other packages;
// under SendForm, only those it was given. From then on package changes are queued.
EFI_STATUS BuildFormDatabase();
void FreeFormDatabase();

// Null when the database does not hold that package list.
FORM_HANDLE_ITEM* FindFormHandleItem(EFI_HII_HANDLE handle);

// The list's first form package as it is now. Nothing when the list is gone, has no form package,
// or has one that is malformed or does not begin with a formset.
std::optional<FORM_HANDLE_ITEM> ExportFormPackage(EFI_HII_HANDLE handle);

// After any change of pages: resolves the links between formsets, makes the refresh events and
// publishes DynamicPageCount.
void FinishFormTables();

// The GUID, class and subclass of a FORM_SET.
FORMSET_ENTRY ReadFormsetClass(IfrOpcode formset);
