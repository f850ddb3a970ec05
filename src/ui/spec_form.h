#pragma once
// The window "Especificações": widgets bound to TSpecWindow, which holds the
// fields' numbers, the enabling and the buttons' logic.

#include <QWidget>
#include <cstdint>
#include <utility>
#include <vector>

#include "numeric/extended.h"

class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QPushButton;
class TCommandRunner;
class TNEdit;
class TSpecWindow;

class TSpecForm : public QWidget {
    Q_OBJECT
public:
    TSpecForm(TSpecWindow& logic, TCommandRunner& runner);

    // The numbers of the fields and the check boxes into the logic.
    void widgets_to_logic();
    // The logic's numbers, check boxes and enabling into the widgets; only the
    // fields whose number changed get their text rewritten.
    void logic_to_widgets();
    // While a computation runs, no button changes the table.
    void set_computing(bool computing);

    TNEdit *NEnfil, *NEfil, *NEn, *NEAmin, *NEAmax, *NEpx, *NEpy;
    TNEdit *NEindice, *NEf, *NEat, *NEifiltro;
    QPushButton *Button1, *Button2, *Banterior, *Bproximo, *Bterminar, *Blistar;
    QPushButton *Bextremo, *Batenuacao, *Blistarextremos;
    QCheckBox *CBpassante, *CBatual;
    QPushButton* Bordem;  // "Ordem mínima para uma máscara…"

signals:
    void order_requested();

private:
    void create_widgets();
    QHBoxLayout* count_row();
    QGroupBox* filter_group();
    QHBoxLayout* verification_row();
    QGroupBox* extreme_group();
    void set_tab_order();
    void bind_fields_and_buttons();
    void bind(QPushButton* button, void (TSpecWindow::*handler)());
    void run(void (TSpecWindow::*handler)());
    void apply_enabling();

    std::vector<std::pair<TNEdit*, std::int32_t TSpecWindow::*>> int_fields_;
    std::vector<std::pair<TNEdit*, extended TSpecWindow::*>> real_fields_;
    TSpecWindow& logic_;
    TCommandRunner& runner_;
    bool computing_ = false;
};
