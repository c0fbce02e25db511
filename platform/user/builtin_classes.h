// The platform's own window classes: the standard controls, the dialog class "#32770" and
// the popup-menu class "#32768". They are registered as global classes the first time any
// class is looked up, so a program never registers them and can always create them.
#pragma once

namespace zq::user {

void EnsureBuiltinClasses();

// Each control's file registers its class (or classes).
void RegisterButtonClass();     // button.cpp: "BUTTON"
void RegisterStaticClass();     // static.cpp: "STATIC"
void RegisterEditClass();       // edit.cpp: "EDIT"
void RegisterListBoxClass();    // listbox.cpp: "LISTBOX"
void RegisterComboBoxClass();   // combobox.cpp: "COMBOBOX" and its drop-down list "ComboLBox"
void RegisterScrollBarClass();  // scrollbar.cpp: "SCROLLBAR"
void RegisterDialogClass();     // dialog.cpp: "#32770"
void RegisterMenuClass();       // menu_popup.cpp: "#32768"

}  // namespace zq::user
