// A question's value in the terms of the widget that shows it.
#pragma once

#include <optional>

#include "app/items/item_tree.h"
#include "core/form_database.h"

struct ValueWidget {
  ITEM_KIND kind;
  BOUND_VALUE_TYPE type;

  bool operator==(const ValueWidget&) const = default;
};

// Nothing for a statement whose row is only its prompt.
std::optional<ValueWidget> MapControlToItem(const FORM_CONTROL& control);

// The question's options, range or lengths.
VALUE_SOURCE BuildValueSource(const FORM_CONTROL& control);
// Its cached value. A one-of whose value is none of its options is given one that is.
BoundValue GetItemData(const FORM_CONTROL& control);

NumberFormat GetNumberFormat(const FORM_CONTROL& control);
bool IsCheckBox(const FORM_CONTROL& control);
bool IsDateOrTime(const FORM_CONTROL& control);
// A choice, a number or a text that the engine gives no meaning of its own.
bool IsOrdinaryValue(const FORM_CONTROL& control);
// One of the two one-ofs that delete the boot or driver option that is chosen.
bool IsDeleteSelector(const FORM_CONTROL& control);
