/*
 * Builds the about dialog: four centred labels, the product name in bold, stacked between
 * stretches, with the close button centred in its own row below.
 */
#include "ui/about_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName("AboutBox");
    setWindowTitle("Ondrel");
    // Each label is parented to the dialog, so Qt deletes it with the dialog, and it gets an
    // object name equal to the member that holds it.
    const auto make_label = [this](const char* name, const char* text) {
        auto* label = new QLabel(text, this);
        label->setObjectName(name);
        label->setAlignment(Qt::AlignCenter);
        return label;
    };
    ProductName = make_label("ProductName", "Programa Ondrel, versão Windows");
    QFont bold = ProductName->font();
    bold.setBold(true);
    ProductName->setFont(bold);
    Version = make_label("Version", "Versão");
    Copyright = make_label("Copyright", "Desenvolvido pela equipe do projeto Ondrel");
    Comments = make_label("Comments", "Filtros LC duplamente terminados, em precisão estendida");
    OKButton = new QPushButton("&Fechar", this);
    OKButton->setObjectName("OKButton");
    connect(OKButton, &QPushButton::clicked, this, &QDialog::close);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    // The stretches above and below the labels keep them grouped in the middle as the dialog
    // grows.
    for (QLabel* label : {ProductName, Version, Copyright, Comments})
        layout->addWidget(label);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(415, 231);
}
