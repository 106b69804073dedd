/*
 * Moves the values of whole pages between the variable stores, the caches and the forms' defaults.
 * Saving and discarding share one path: collect the live pages that links reach, group their
 * stored controls by variable, and run one function for each variable. Saving puts the controls'
 * current bytes into a fresh copy of the stored variable and writes it back, while discarding
 * copies stored bytes into the working cache. Defaults go either into a given cache for all pages,
 * or into the controls of a single page for a reset button.
 */
#include "forms/page_values.h"

#include <algorithm>

#include "core/form_tables.h"
#include "core/variables/cache.h"
#include "forms/config_routing.h"
#include "forms/expression.h"
#include "forms/ifr_readers.h"
#include "forms/values.h"
#include "platform/variable.h"

namespace {

// The controls that a page and its sub-pages have in one variable.
struct VariableUse {
  VariableNumber number;
  std::vector<const FORM_CONTROL*> controls;
};

// Breadth first, with `pages` as both the queue and the list of pages seen. Links may lead in
// circles, and the count in `visit` ends them: if 1 links to 2 and 2 back to 1, the result is
// those two. When the first page is not live the list is empty, and the callers succeed without
// doing anything.
std::vector<const FORM_PAGE*> ReachablePages(PageNumber first) {
  std::vector<const FORM_PAGE*> pages;
  const auto visit = [&](PageNumber number) {
    const FORM_PAGE* page = GetPageRecord(number);
    if (page && page->IsLive() && std::ranges::count(pages, page) == 0) pages.push_back(page);
  };
  visit(first);
  // By index, because `visit` can grow the vector and so invalidate its iterators.
  for (size_t done = 0; done < pages.size(); ++done) {
    for (const FORM_CONTROL* control : pages[done]->controls) {
      if (control->IsPageLink()) visit(control->destination_page);
    }
  }
  return pages;
}

bool IsSavedWithPage(const FORM_CONTROL& control) {
  return control.has_storage && ControlStorageWidth(control) != 0 &&
         control.variable != kVarLanguage && !IsOrderVariable(control.variable);
}

std::vector<VariableUse> VariablesUnder(PageNumber first) {
  std::vector<VariableUse> uses;
  for (const FORM_PAGE* page : ReachablePages(first)) {
    for (const FORM_CONTROL* control : page->controls) {
      if (!IsSavedWithPage(*control)) continue;
      auto use = std::ranges::find(uses, control->variable, &VariableUse::number);
      // Variables stay in the order of their first use. Growing the vector can invalidate `use`,
      // so it is set again from what insert returns.
      if (use == uses.end()) use = uses.insert(use, {control->variable, {}});
      use->controls.push_back(control);
    }
  }
  return uses;
}

// The stored value, padded with zeros so that every control lies within it.
EFI_STATUS ReadPaddedVariable(const VariableUse& use, Buffer& value) {
  value = ReadEngineVariable(use.number);
  // The largest of the stored size, the declared size and the end of each control: 4 bytes stored,
  // 8 declared and a 2-byte control at offset 10 give 12.
  size_t size = std::max<size_t>(value.size(), FormVariableTable[use.number].size);
  for (const FORM_CONTROL* control : use.controls) {
    size = std::max(size, IfrStorageOffset(*control) + ControlStorageWidth(*control));
  }
  return ResizePoolBuffer(value, size) ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

// Relies on ReadPaddedVariable having made the buffer long enough for this control.
MutableByteSpan BytesOfControl(Buffer& value, const FORM_CONTROL& control) {
  return value.bytes().subspan(IfrStorageOffset(control), ControlStorageWidth(control));
}

// One write for all of its controls, so that the driver never sees half of the edits. The working
// cache is not read back, since it may hold edits from other pages.
EFI_STATUS SaveVariable(const VariableUse& use) {
  const FORM_VARIABLE& variable = FormVariableTable[use.number];
  // Counts as success, so a variable that must not be written does not fail the whole save.
  if (variable.flags & VAR_NO_WRITE) return EFI_SUCCESS;
  Buffer value;
  if (const EFI_STATUS status = ReadPaddedVariable(use, value); EFI_ERROR(status)) return status;
  for (const FORM_CONTROL* control : use.controls) {
    CopyBytes(BytesOfControl(value, *control), GetControlBytes(*control));
  }
  if (!IsDirectNvramVariable(use.number, variable))
    return RouteVariableConfig(variable, value.bytes());
  return WriteVariable(variable.name, variable.guid, variable.attributes, value.bytes());
}

EFI_STATUS DiscardVariable(const VariableUse& use) {
  Buffer value;
  EFI_STATUS status = ReadPaddedVariable(use, value);
  for (const FORM_CONTROL* control : use.controls) {
    if (EFI_ERROR(status)) break;
    // Written control by control, so that edits of other pages to the same variable stay in the
    // working cache.
    status = VariableCacheAccess(kCacheWrite, WorkingVariableCache, use.number,
                                 IfrStorageOffset(*control), BytesOfControl(value, *control));
  }
  return status;
}

// Goes on after a failure and returns the first.
EFI_STATUS ForEachVariableUnder(PageNumber page, EFI_STATUS (*apply)(const VariableUse&)) {
  EFI_STATUS result = EFI_SUCCESS;
  for (const VariableUse& use : VariablesUnder(page)) {
    const EFI_STATUS status = apply(use);
    // Replaced only while it is no error: the statuses success, A, success, B return A.
    if (!EFI_ERROR(result)) result = status;
  }
  return result;
}

EFI_STATUS ApplyDefaultStore(const FORM_CONTROL& control, uint16_t store_id) {
  EFI_STATUS status = EFI_SUCCESS;
  if (ControlStorageWidth(control) == 0) return status;
  for (const ControlDefault& entry : control.defaults) {
    if (entry.store_id == store_id) status = SetControlBytes(control, entry.value);
  }
  if (!control.Has(CTL_EXPR_DEFAULT)) return status;

  // The expression comes after the entries and so wins over them, whichever store was asked for.
  // An empty result keeps what the loop has set.
  const std::vector<uint8_t> value = EvaluateDefaultExpression(control);
  if (value.empty()) return status;
  if (store_id == EFI_HII_DEFAULT_CLASS_MANUFACTURING) {
    VariableCacheAccess(kCacheWrite, StdDefaultsCache, control.variable, IfrStorageOffset(control),
                        value);
  }
  return SetControlBytes(control, value);
}

}  // namespace

EFI_STATUS SavePageValues(PageNumber page) { return ForEachVariableUnder(page, SaveVariable); }

EFI_STATUS DiscardPageValues(PageNumber page) {
  return ForEachVariableUnder(page, DiscardVariable);
}

EFI_STATUS ApplyDefaultsToCache(VariableCache& cache, DefaultSlot slot) {
  // Must come first: it gives bytes without a default their stored values, and run later it would
  // overwrite the defaults.
  if (const EFI_STATUS status = ReadAllVariables(cache); EFI_ERROR(status)) return status;
  for (const FORM_PAGE& page : FormPageTable) {
    for (const FORM_CONTROL* control : page.controls) {
      const std::vector<uint8_t>& value = slot == DefaultSlot::kStandard
                                              ? control->standard_default
                                              : control->manufacturing_default;
      if (value.empty() || ControlStorageWidth(*control) == 0) continue;
      if (IsDirectNvramVariable(control->variable, FormVariableTable[control->variable])) continue;
      VariableCacheAccess(kCacheWrite, cache, control->variable, IfrStorageOffset(*control), value);
    }
  }
  return EFI_SUCCESS;
}

EFI_STATUS ApplyDefaultStoreToPage(const FORM_CONTROL& button, uint16_t store_id) {
  // Covers the button's own page only; unlike saving, it does not follow links.
  const FORM_PAGE* page = GetPageRecord(button.page);
  if (!page || !page->IsLive()) return EFI_UNSUPPORTED;
  EFI_STATUS result = EFI_SUCCESS;
  for (const FORM_CONTROL* control : page->controls) {
    // A failure does not stop the loop, so the remaining controls still get their defaults; the
    // first error is returned.
    const EFI_STATUS status = ApplyDefaultStore(*control, store_id);
    if (!EFI_ERROR(result)) result = status;
  }
  return result;
}
