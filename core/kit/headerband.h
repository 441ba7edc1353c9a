#pragma once

class QLabel;
class QWidget;

// The white band at the top of an edit dialog: a picture, the caption in
// large bold type (LabelCaption) and the guide text under it (LabelKlavuz).
QWidget* headerBand(QWidget* parent, QLabel*& caption, QLabel*& guide);
