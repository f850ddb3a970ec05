#pragma once
// The window "Parâmetros": widgets bound to TParamsWindow's controls.

#include <QWidget>
#include <cstdint>
#include <utility>
#include <vector>

#include "numeric/extended.h"
#include "model/params.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class TCommandRunner;
class TNEdit;
class TParamsWindow;
struct TState;
class TUserInterface;

class TParamsForm : public QWidget {
    Q_OBJECT
public:
    TParamsForm(TParamsWindow& logic, TState& st, TUserInterface& ui, TCommandRunner& runner);

    void widgets_to_logic();
    void logic_to_widgets();
    // Shows the parameters in force, keeping the user's edits of the others.
    void show_params(const TParams& params);
    // While a computation runs, "Aplicar" waits.
    void set_computing(bool computing);

    QGroupBox* RGterm;
    QButtonGroup* RGterm_items;  // item index 0..2
    QPushButton* Button1;        // "Aplicar"
    QCheckBox* CBsalvarcfg;

private:
    void Button1Click();
    void fit_font(QSize size);

    std::vector<std::pair<QCheckBox*, bool TParams::*>> check_boxes_;
    std::vector<std::pair<TNEdit*, std::int32_t TParams::*>> int_fields_;
    std::vector<std::pair<TNEdit*, extended TParams::*>> real_fields_;
    TParamsWindow& logic_;
    TState& st_;
    TUserInterface& ui_;
    TCommandRunner& runner_;
};
