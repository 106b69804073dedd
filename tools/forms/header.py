"""Writes the C++ header through which a driver gets its compiled forms."""

PROLOGUE = """// Written by tools/compile_forms.py.
#pragma once

#include <array>
#include <span>

#include "platform/uefi/base.h"

namespace {namespace} {{

struct InitialVariable {{
  const char16_t* name;
  EFI_GUID guid;
  uint32_t attributes;
  std::span<const uint8_t> value;
}};
"""


def _camel(name):
    return "".join(word.capitalize() for word in name.split("_"))


def _array(name, data):
    return f"inline constexpr uint8_t {name}[] = {{{','.join(map(str, data))}}};"


def _variable(formset, variable):
    yield f"struct Var{variable.symbol} {{"
    yield f'  static constexpr char16_t kName[] = u"{variable.name}";'
    yield f'  static constexpr EFI_GUID kGuid = Guid("{str(variable.guid).upper()}");'
    yield f"  static constexpr size_t kSize = {variable.size};"
    yield f"  static constexpr uint32_t kAttributes = {variable.attributes};"
    for field in variable.fields.values():
        yield f"  static constexpr size_t {field.name} = {field.offset};"
    if variable.created:
        yield "  " + _array("kInitial", formset.value(variable)).replace("inline", "static")
    yield "};"


def build_header(namespace, formset, texts, arrays):
    lines = [PROLOGUE.format(namespace=namespace)]
    lines.append(f'inline constexpr EFI_GUID kFormsetGuid = Guid("{str(formset.guid).upper()}");')
    ids = dict(texts.table.ids)
    ids |= {f"kForm{_camel(form.name)}": form.form_id for form in formset.forms.values()}
    ids |= {f"kQuestion{_camel(q.name)}": q.question_id for q in formset.questions if q.name}
    lines += [f"inline constexpr uint16_t {name} = {number};" for name, number in ids.items()]
    for variable in formset.variables.values():
        lines += _variable(formset, variable)

    created = [f"Var{each.symbol}" for each in formset.variables.values() if each.created]
    lines.append(f"inline constexpr std::array<InitialVariable, {len(created)}>")
    lines.append("kInitialVariables = {{")
    lines += [f"  {{{v}::kName, {v}::kGuid, {v}::kAttributes, {v}::kInitial}}," for v in created]
    lines.append("}};")
    lines += [_array(name, data) for name, data in arrays.items()]
    return "\n".join([*lines, f"}}  // namespace {namespace}", ""])
