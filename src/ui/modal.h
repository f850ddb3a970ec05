#pragma once
// Shows a dialog modally and gives the activation back to the window that had
// it: without a window manager (a virtual display, the offscreen platform)
// nothing else would, and that window's keys and focus would go nowhere.

class QDialog;

int exec_modal(QDialog& dialog);
