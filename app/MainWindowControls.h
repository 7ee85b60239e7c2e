#pragma once

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenu;
class QPushButton;
class QWidget;
class TGroupBoxXP;

// The main window's menu and controls, at the places and sizes the window was
// designed with. The window connects them to what they do.
struct MainWindowControls
{
    // Makes them in window; the start field's keys go through window's event filter.
    void buildControls(QMainWindow *window);
    void buildMenu(QMainWindow *window);

    TGroupBoxXP *GroupFile1 = nullptr;
    QLabel *LabelFile1 = nullptr;
    QLineEdit *EditFile1 = nullptr;
    QPushButton *ButtonFile1 = nullptr;
    QLabel *LabelStart1 = nullptr;
    QLineEdit *EditStart1 = nullptr;
    QLabel *LabelTime1 = nullptr;
    QLabel *LabelFile2 = nullptr; // Alt+C presses ButtonFile2
    QLineEdit *EditFile2 = nullptr;
    QPushButton *ButtonFile2 = nullptr;
    QPushButton *ButtonFont2 = nullptr; // the second file's font: Alt+N
    TGroupBoxXP *GroupFont = nullptr;
    QPushButton *ButtonFont1 = nullptr;
    QWidget *PanelExmp = nullptr;
    QWidget *PanelExmp1 = nullptr;
    QLabel *LabelExmp1 = nullptr;
    QLabel *LabelFont1 = nullptr;
    QPushButton *ButtonGo = nullptr;
    QLabel *LabelFollow = nullptr;
    QComboBox *ComboFollow = nullptr;
    QPushButton *ButtonExit = nullptr;
    QMenu *MenuFile = nullptr;
    QAction *MenuOpen1 = nullptr;
    QAction *MenuFont1 = nullptr;
    QAction *MenuGo = nullptr;
    QMenu *MenuFollow = nullptr; // its entries are the follow choice's, made by the window
    QAction *N6 = nullptr;
    QAction *MenuExit = nullptr;
    QMenu *MenuHelp = nullptr;
    QAction *MenuHlp = nullptr;
    QAction *N4 = nullptr;
    QAction *MenuAbout = nullptr;
    QAction *MenuNewV = nullptr;
    QAction *MenuHomepage = nullptr;
};
