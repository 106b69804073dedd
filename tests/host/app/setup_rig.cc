/*
 * Drives the graphical setup by simulated keys and clicks, and reads what it shows from the tree
 * of items rather than from pixels. Prepare builds the simulated machine once per test, and Run
 * starts a program in a new rig; Enter does both for the setup itself. The lookups walk
 * CurrentTree anew at each call, so they follow setup from page to page and into a popup. The
 * keyboard helpers build on Focus, which presses a key and looks at the focused item again until
 * the wanted one is reached.
 */
#include "tests/host/app/setup_rig.h"

#include <algorithm>

#include "app/form_rows/pages.h"
#include "app/items/navigation.h"
#include "app/session/graphical_setup.h"
#include "core/boot/options.h"
#include "core/form_tables.h"
#include "core/post/post_services.h"
#include "core/screen/consoles.h"
#include "core/state.h"
#include "platform/firmware.h"
#include "platform/format.h"
#include "platform/text.h"
#include "tests/host/firmware/board_forms.h"
#include "tests/host/firmware/booting.h"
#include "tests/host/firmware/console.h"

namespace {

// Bounds the loops that press keys, so that a target that cannot be reached fails the test instead
// of hanging it.
constexpr int kMaxSteps = 80;
constexpr uint64_t kTabSwitchMs = 450;

// An item with a list of options gives the option that its value selects: with {"Off", "On"}, 1
// gives "On" and 2, which is past the end, an empty string. Other items give their value as text,
// without the colour escapes.
std::string TextOf(const ITEM_NODE& node) {
  if (const auto* list = std::get_if<OPTION_LIST_SOURCE>(&node.shown_values)) {
    const size_t index = node.shown_data.number();
    return index < list->options.size() ? sim::ToUtf8(list->options[index]) : "";
  }
  const auto* range = std::get_if<NUMERIC_RANGE_SOURCE>(&node.shown_values);
  return sim::ToUtf8(StripColorEscapes(GetBoundValueText(
      node.shown_data, node.value_type, range != nullptr ? range->format : NumberFormat::kSigned)));
}

void CollectVisible(ITEM_NODE& node, std::vector<ITEM_NODE*>& nodes) {
  // Returning before the loop leaves out the whole subtree of an item that is hidden or dormant.
  // Items that get past this have a view, on which Click relies.
  if (node.view() == nullptr || !node.view()->GetVisible() || node.source->Dormant()) return;
  // Containers without a value are not listed themselves, but their children are still visited.
  if (node.value_type != BOUND_VALUE_TYPE::kNone) nodes.push_back(&node);
  for (const Ref<ITEM_NODE>& child : node.children) CollectVisible(*child, nodes);
}

// The default argument is evaluated at each call, so it is the tree of that moment. The pointers
// do not own their items, so look them up again after input that may replace the tree.
std::vector<ITEM_NODE*> VisibleItems(ITEM_NODE* tree = CurrentTree.get()) {
  std::vector<ITEM_NODE*> nodes;
  if (tree != nullptr) CollectVisible(*tree, nodes);
  return nodes;
}

// The text item that precedes an item among its siblings.
const ITEM_NODE* LabelOf(const ITEM_NODE& node) {
  const ITEM_NODE* label = nullptr;
  for (const Ref<ITEM_NODE>& sibling : node.parent->children) {
    // Stopping at the item itself leaves the nearest text before it as the label, or null if there
    // is none. The item must have a parent; the callers check that.
    if (sibling == &node) break;
    if (sibling->kind == ITEM_KIND::kText) label = sibling.get();
  }
  return label;
}

}  // namespace

void SetupTest::Prepare(uint32_t width, uint32_t height) {
  // Later calls do nothing. A test can therefore choose a display size with Prepare and still call
  // Enter, whose own call then keeps that size.
  if (std::exchange(prepared_, true)) return;
  sim::InstallTextConsole();
  sim::InstallKeyboard();
  EngineGraphicsOutput = sim::InstallDisplay({{width, height}}).output;
  sim::InstallGuiServices();
  sim::InstallCollation();
  sim::hardware().ports[0xCF9] = 0;
  sim::LoadBoardForms();
  InstallProtocol(&PostServices);
  EnumerateBootOptions();
}

void SetupTest::Run(std::function<void()> program) {
  rig_.reset();
  rig_.emplace(std::move(program));
}

void SetupTest::Enter() {
  Prepare();
  // Set again for each visit, while the variables and devices stay as the visit before left them.
  EngineState = ENGINE_STATE::kEnteringSetup;
  Run(RunGraphicalSetup);
}

void SetupTest::AddBootOption(uint16_t number, std::u16string_view name, uint32_t attributes) {
  // The cast keeps the low eight bits, so options 0x0001 and 0x0101 would share a device path.
  const DevicePath path = sim::UsbDrivePath(static_cast<uint8_t>(number));
  sim::PutVariable(Format(u"Boot%04X", number), kGlobalVariableGuid,
                   sim::LoadOption(attributes, name, path.bytes()));
  ByteWriter order;
  // Appends to the stored order: {1} becomes {1, 2} for number 2. A number that is already there
  // would be listed twice.
  order.Bytes(sim::VariableValue(u"BootOrder", kGlobalVariableGuid)).U16(number);
  sim::PutVariable(u"BootOrder", kGlobalVariableGuid, order.Take());
}

std::vector<std::string> SetupTest::Texts() {
  std::vector<std::string> texts;
  for (const ITEM_NODE* node : VisibleItems()) {
    // A list of options adds the text of all its options, not just that of the selected one, so
    // Shows can look for an option in an open list.
    if (node->kind != ITEM_KIND::kOptionList) {
      texts.push_back(TextOf(*node));
    } else if (const auto* list = std::get_if<OPTION_LIST_SOURCE>(&node->shown_values)) {
      for (const std::u16string& option : list->options) texts.push_back(sim::ToUtf8(option));
    }
  }
  return texts;
}

bool SetupTest::Shows(const std::string& text) {
  // Part of a text is enough here, while Find wants the whole text.
  return std::ranges::any_of(
      Texts(), [&](const std::string& shown) { return shown.find(text) != shown.npos; });
}

ITEM_NODE* SetupTest::Find(const std::string& text) {
  ITEM_NODE* found = nullptr;
  for (ITEM_NODE* node : VisibleItems()) {
    if (TextOf(*node) == text) found = node;
  }
  return found;
}

std::string SetupTest::Focused() {
  const ITEM_NODE* node = FocusedItem() != nullptr ? FocusedItem()->node() : nullptr;
  // The root of a tree has no siblings to search for a label, so it counts as no focus.
  if (node == nullptr || node->parent == nullptr) return "";
  const ITEM_NODE* label = node->kind != ITEM_KIND::kButton ? LabelOf(*node) : nullptr;
  // A question without a label before it falls back to its own text.
  return TextOf(label != nullptr ? *label : *node);
}

ITEM_NODE* SetupTest::ValueItem(const std::string& prompt) {
  for (ITEM_NODE* node : VisibleItems()) {
    const ITEM_NODE* label = node->parent != nullptr ? LabelOf(*node) : nullptr;
    if (label != nullptr && TextOf(*label) == prompt) return node;
  }
  return nullptr;
}

std::string SetupTest::ValueOf(const std::string& prompt) {
  const ITEM_NODE* value = ValueItem(prompt);
  // A text instead of a failure, so that a comparison in the test prints what was missing.
  return value != nullptr ? TextOf(*value) : "(no such row)";
}

void SetupTest::OpenTab(const std::string& title) {
  for (int step = 0; step < kMaxSteps; ++step) {
    // The title is that of the top-level page, so a page further down counts as being on its tab.
    // The check comes before the key, so an open tab is not left.
    if (sim::ToUtf8(GetPageTitle(TopLevelPageOf(FormPageTable[CurrentFormPage]))) == title) {
      return rig().RunFor(kTabSwitchMs);
    }
    Press(SCAN_RIGHT);
  }
  FAIL() << "no tab " << title;
}

void SetupTest::Focus(const std::string& text) {
  const bool in_popup = CurrentTree->kind == ITEM_KIND::kPopupPage;
  // Starting from the top lets Down alone reach rows above the present one. Nothing is pressed if
  // the focus is already right.
  if (!in_popup && Focused() != text) Press(SCAN_HOME);
  for (int step = 0; step < kMaxSteps; ++step) {
    if (Focused() == text) return;
    // The buttons of a popup are reached with Tab, the rows of a page with Down.
    in_popup ? Type(u"\t") : Press(SCAN_DOWN);
  }
  FAIL() << "cannot reach " << text << " among " << testing::PrintToString(Texts());
}

void SetupTest::Activate(const std::string& text) {
  Focus(text);
  Type(u"\r");
}

void SetupTest::Choose(const std::string& prompt, const std::string& option) {
  Focus(prompt);
  const auto* list = std::get_if<OPTION_LIST_SOURCE>(&FocusedItem()->node()->shown_values);
  ASSERT_NE(list, nullptr) << prompt;
  // Options are compared as UTF-8, and the whole text must match.
  const auto wanted = std::ranges::find(list->options, option, sim::ToUtf8);
  ASSERT_NE(wanted, list->options.end()) << option;
  const ptrdiff_t index = wanted - list->options.begin();
  Type(u"\r");
  // Home makes the count independent of the option selected so far: the third option, at index 2,
  // takes two presses of Down.
  Press(SCAN_HOME);
  for (ptrdiff_t step = 0; step < index; ++step) Press(SCAN_DOWN);
  Type(u"\r");
}

void SetupTest::Fill(const std::string& prompt, std::u16string_view text) {
  Focus(prompt);
  Type(text);
  Type(u"\r");
}

void SetupTest::Click(const std::string& text) {
  const ITEM_NODE* node = Find(text);
  // Has to be an assertion, as the next line dereferences the item.
  ASSERT_NE(node, nullptr) << text << " is not among " << testing::PrintToString(Texts());
  rig().Click(node->view());
}
