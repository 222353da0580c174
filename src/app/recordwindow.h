#pragma once

#include "app/dialogs.h"
#include "app/observationsource.h"
#include "obsfile/obsfile.h"
#include "obsfile/records.h"

#include <QMainWindow>

#include <vector>

class FileChooser;
class HelpWindow;
class PlotLink;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

// The start-up and main window: the event details, one observer record, the list of recorded
// observations, the editing and sort buttons, and the File, Plot, Help and Exit commands. It
// lives for the whole run; the plot window reads its event boxes and list through
// ObservationSource whenever it reduces.
class frmRecordObservation : public QMainWindow, public ObservationSource {
    Q_OBJECT

public:
    frmRecordObservation(Dialogs& dialogs, FileChooser& chooser, QWidget* parent = nullptr);
    ~frmRecordObservation() override;

    /// The folder below which the data sub-folders lie; the chooser starts in its "asteroid"
    /// folder each time this window becomes active.
    void setDataRoot(const QString& root) { dataRoot_ = root; }
    QString dataRoot() const { return dataRoot_; }

    /// The plot window, reached for the Plot command and the distance sort; may stay unset.
    void setPlotLink(PlotLink* link) { plotLink_ = link; }
    PlotLink* plotLink() const { return plotLink_; }

    obsfile::EventHeader eventTexts() const override;
    QStringList observationLines() const override;

    QString obsFileName() const { return obsFileName_; }
    QString headerLine() const { return headerLine_; }
    bool dataChanged() const { return dataChanged_; }

    // The commands behind the menu items and buttons.
    void openFile();
    bool saveFile();
    bool saveFileAs();
    bool exitProgram();
    void addRecord();
    void replaceRecord();
    void deleteRecord();
    void renumberRecords();
    void sortByNumber();
    void sortByName();
    void sortByDistance();
    void plotObservations();
    void help();

signals:
    /// Exit has passed its question and hidden the window: the program ends.
    void exited();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Building the window (recordlayout.cpp).
    QLineEdit* addBox(const char* name, int chars, const QString& toolTip = QString());
    QGroupBox* createEventDetails();
    QGroupBox* createObserverLocation();
    QGroupBox* createEventTimes();
    QGroupBox* createAddEdit();
    QGroupBox* createSortButtons();
    QWidget* createObservationList();

    // Menus, tab order and key preview (recordwindow.cpp).
    void createMenus();
    void setTabOrderOfControls();
    void installKeyPreview();

    // Texts between the boxes and the records.
    obsfile::ObservationRecord observerTexts() const;
    void setObserverTexts(const obsfile::ObservationRecord& record);
    void setEventTexts(const obsfile::EventHeader& header);

    // List editing (listediting.cpp).
    void selectionChanged();
    void selectRow(int row);
    void setLines(const QStringList& lines);
    bool confirmCuts(const std::vector<obsfile::FieldCut>& cuts);
    bool parallaxIsPositive() const;
    Dialogs::Button ask(Dialogs::Icon icon, const QString& text, int buttons, Dialogs::Button defaultButton);
    void refuse(const QString& text);

    // Files (filecommands.cpp).
    bool writeFile(const QString& path);
    bool askToSaveBeforeOpen();

    Dialogs& dialogs_;
    FileChooser& chooser_;
    PlotLink* plotLink_ = nullptr;
    HelpWindow* helpWindow_ = nullptr;

    QString dataRoot_;
    QString headerLine_;
    QString obsFileName_;
    bool dataChanged_ = false;
    bool exiting_ = false;
    bool centred_ = false;
    obsfile::TextEncoding encoding_ = obsfile::TextEncoding::Utf8;
    bool utf8Bom_ = false;

    QList<QLineEdit*> boxes_; // all 28, in tab order
    QLineEdit *txtYear, *txtMonth, *txtDay, *txtAsteroid, *txtDRA, *txtDDec, *txtParallax, *txtStar;
    QLineEdit *txtRAH, *txtRAM, *txtRAS, *txtDD, *txtDM, *txtDS;
    QLineEdit *txtName, *txtLongD, *txtLongM, *txtLongS, *txtLatD, *txtLatM, *txtLatS, *txtAlt;
    QLineEdit *txtTdH, *txtTdM, *txtTdS, *txtTrH, *txtTrM, *txtTrS;
    QListWidget* lstObs;
    QPushButton *cmdAdd, *cmdEdit, *cmdDelete, *cmdReNumber;
    QPushButton *cmdSortNumber, *cmdSortName, *cmdSortDistance;
};
