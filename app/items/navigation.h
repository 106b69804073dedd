// Which tree is on the screen, and the way back from a popup.
//
// Trees lie on each other: a popup leaves what is below it in sight, a tree with an opaque
// background hides all others, and showing a tree again takes away those above it.
#pragma once

#include "app/items/item_tree.h"

// None of these keeps its target alive.
inline Weak<ITEM_NODE> CurrentTree;    // Has the keyboard. Only ShowItemTree sets it.
inline Weak<ITEM_NODE> CurrentPage;    // What a popup returns to.
inline Weak<ITEM_SOURCE> CurrentItem;  // Had the focus when the current page was last left.

inline bool IsShown(const ITEM_NODE* tree) { return tree != nullptr && CurrentTree == tree; }

// Brings the tree to the screen, up to date, with the focus on that item or else on its first.
// The caller keeps the tree alive. Nothing for null.
void ShowItemTree(ITEM_NODE* tree, ITEM_SOURCE* focus = nullptr);
// The same, and it becomes the current page.
void ShowAsCurrentPage(ITEM_NODE* page, ITEM_SOURCE* focus = nullptr);
void ReturnToCurrentPage();

// Shows the popup and waits until ClosePopup, then shows what was there before. Meanwhile F12 is
// the only hot key. The end of this loop also ends a modal loop around it.
void RunModalPopup(ITEM_NODE& popup, ITEM_SOURCE* focus = nullptr);
// Ends the modal popup that is shown; from any other, returns to the current page.
void ClosePopup();

// Brings the trees in sight up to date, after a change of settings or of the language. The others
// follow when they are shown.
void RefreshOpenPages();

// Null when no item has the focus.
ITEM_SOURCE* FocusedItem();
// Gives the focus to the node, or to the first item in it that takes it, and scrolls it into sight.
// False when there is none.
bool FocusItem(const ITEM_NODE& node);
// Has an edit box commit the text that is being typed, as leaving it would.
void CommitPendingEdit();

// Ends the main loop; the machine then resets if ResetPendingFlag is set.
void LeaveSetup();
