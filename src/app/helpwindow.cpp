/*
 * Shows the user guide in a window of its own, a rich-text view filled once from a single HTML
 * text. ShowFor builds the window when the caller's pointer is null and brings the existing one
 * forward otherwise, so the caller keeps the pointer between calls. The constructor takes its
 * content from GuideText, which joins the translated guide, the program's version and the list
 * supplied by DetailControls::HelpList. Closing, by Escape or the frame, hides the window without
 * destroying it, and the next ShowFor finds it with its size and scroll position.
 */
#include "app/helpwindow.h"

#include "app/detailcontrols.h"

#include "common/version.h"

#include <QKeyEvent>
#include <QTextBrowser>
#include <QVBoxLayout>

// Qt::Window makes this a top-level window although it has a parent; without the flag it would be
// drawn inside the parent's area. The parent still owns it and deletes it when it is itself
// destroyed. WA_DeleteOnClose is not set, so close() merely hides the window, and ShowFor relies
// on that: if closing deleted the object, the caller's pointer would dangle at the next call.
HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    // An untranslated name by which the window can be found, for instance with findChild or in a
    // style sheet; the title cannot serve for that, as it changes with the language and the
    // version.
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(tr("Tessarc %1 Help").arg(QLatin1String(common::Version)));
    // Created without a parent on purpose: addWidget below hands it to this window, because the
    // layout is already installed here. From then on the window owns and deletes it.
    auto* text = new QTextBrowser;
    text->setObjectName(QStringLiteral("helpText"));
    // Links to outside addresses are not handed to the desktop's browser. The guide's own text
    // contains no links, so nothing in it depends on this; a link added to it later would need
    // this setting looked at again.
    text->setOpenExternalLinks(false);
    // The text is built once, in the constructor, and kept as long as the window lives. A
    // translator installed afterwards does not change a guide that is already built. Qt's rich
    // text understands a subset of HTML, so markup added to the guide has to stay within plain
    // elements such as the headings, paragraphs and lists it uses now.
    text->setHtml(GuideText());
    auto* layout = new QVBoxLayout(this);
    // Without this the style's default margins would leave a border around the view; the text view
    // is the window's whole content and should reach its edges.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text);
    // A starting size only. It is set when the window is built and not on each showing, so a size
    // the user chose lasts until the window is destroyed.
    resize(560, 620);
}

// Escape closes the guide, as it closes a dialog.
void HelpWindow::keyPressEvent(QKeyEvent* event) {
    // The key arrives here after the text view, which usually has the focus, has left it
    // unhandled, as Qt passes an ignored key event up to the parent widget. Asking for no
    // modifiers keeps combinations such as Shift+Escape out of this branch; they take the ordinary
    // path below.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        // Leaves the event accepted. Going on to the base class would mark the key as ignored
        // although it has been used.
        return;
    }
    // Every other key has to go to the base class, which ignores what it does not use; swallowing
    // keys here would leave them marked as handled.
    QWidget::keyPressEvent(event);
}

// `window` is a reference to the caller's own pointer, so that the window made on the first call
// is remembered there and later calls reuse it. The pointer must be null before the first call and
// afterwards point to a living window: the parent deletes the window with itself, and nothing here
// sets the pointer back to null, so it should not be used beyond the parent's life.
void HelpWindow::ShowFor(HelpWindow*& window, QWidget* parent) {
    // `parent` counts only when the window is created. A later call with another parent brings the
    // same window forward and leaves its owner unchanged.
    if (!window)
        window = new HelpWindow(parent);
    // The three calls do different things and each is needed. show() brings back a window that was
    // closed and does nothing to one already visible; raise() lifts a visible one from behind the
    // others; activateWindow() asks for the keyboard focus, without which Escape would still go to
    // the window the user came from.
    window->show();
    window->raise();
    window->activateWindow();
}

// The whole text is the key under which translations are looked up, so any edit to it, even of a
// blank, leaves existing translations unmatched until they are updated, and the English text
// shows. %1 is filled with the version. The text also holds a literal %20, which arg would read as
// place 20; it survives because a single arg call fills just the lowest-numbered place, so a
// second arg would overwrite it. The detail list goes in after arg, so a % in it is not taken for
// a place. A translation must keep its marker comment, or the list silently stays out.
QString HelpWindow::GuideText() {
    // One text, so that a translator sees the guide whole.
    return tr(R"(
<h2>Tessarc %1</h2>
<p>Tessarc collects the timings that several observers made of one occultation of a star by an
asteroid, keeps them in an observation file (<tt>.OBS</tt>) and plots the chords that the
observers' lines of sight cut across the asteroid's shadow.</p>
<p>Press <b>Enter</b> in any box to move on to the next one, in the order the boxes are meant to
be filled: from the last box of the event to the observer's name (Tab or the mouse reaches the
list of records). A box selects its whole text when you enter it, so typing replaces what it held.</p>

<h3>Entering the event</h3>
<p>Fill the <b>Event details</b> once per event:</p>
<ul>
<li><b>Date of the event</b>: year, month and day (UT). The date matters for the reduction.</li>
<li><b>Asteroid</b> and <b>Star</b> identifiers: for information only.</li>
<li><b>Hourly motion</b> of the asteroid in RA (seconds of time per hour) and in Dec (arcseconds
per hour), and its <b>Parallax</b> in arcseconds. These come from the prediction and are critical
for the plot; the parallax must be above 0.</li>
<li><b>RA(2000)</b> and <b>Dec (2000)</b>: the star's J2000 position. Type the sign of a southern
declination in the degrees box, e.g. <tt>-05</tt>.</li>
</ul>
<p>Use a period as the decimal point. A box whose entry is longer than its field in the file is
cut when stored; when the cut would change the value, Tessarc shows what would be stored and lets
you go back and edit it.</p>

<h3>Entering observers</h3>
<p>For each observer fill <b>Observer location</b> (name, east longitude, latitude, altitude in
metres) and <b>Event Times</b> (UT of disappearance and reappearance, corrected for personal
equation). West longitudes and southern latitudes take a minus sign in their degrees box. Leave a
time's boxes blank when that event was not seen.</p>
<ul>
<li><b>Add as new record</b> puts the observer at the end of the list, numbered one more than
the number of lines.</li>
<li>Click a line of <b>Recorded Observations</b> to load it into the observer boxes; then
<b>Replace</b> stores the boxes in that line (its question shows the line as it is and as it
would be), and <b>Delete</b> removes it.</li>
<li><b>Re-Number the records</b> numbers the lines 1, 2, 3 ... in their present order.</li>
<li><b>Sort observations</b> orders the list by record number, by observer name, or by each
observer's distance across the asteroid's track.</li>
</ul>

<h3>Details of a record</h3>
<p>The rows under the times hold what the fixed columns have no room for, each written after
column 60 as its key:</p>
<!--detail controls-->
<p>Left at &ldquo;(from the times)&rdquo;, a record with a time is positive and one with only an
observing interval a miss. A control left at its default writes nothing. Add and Replace refuse a
value that does not read and name its box.</p>
<p>A record may also name its light curve after column 60: <tt>lightcurve=PATH</tt> (from the
folder of the observation file, <tt>/</tt> between folders, a blank as <tt>%20</tt>), with
<tt>lccolumn=</tt> (the signal column), <tt>lctime=start|mid|end</tt> (what the time stamps mark),
<tt>lcdelay=</tt> (a camera delay in seconds) and <tt>lcraw=yes</tt> (a raw signal over its
background). <tt>detectable=</tt> is the shortest event in seconds the record could have missed; a
miss with it counts its track inside the ellipse beyond detectable &times; speed in place of the
exposure. Save As into another folder rewrites relative light-curve paths so that they name the
same files; Open warns of a light curve it cannot read and keeps the record as it is.</p>

<h3>A record's light curve</h3>
<p>A record that names its light curve (<tt>lightcurve=</tt> in its details) opens it with
<b>Light curve&hellip;</b> in the detail row, beside &plusmn;D and &plusmn;R, or <b>Edit, Light curve&hellip;</b>; both
are off for a record without one. The window shows the frames, the fitted two-level model in red
and D and R each with its 1&sigma; shaded, and lists D and R with their 1&sigma;, the
signal-to-noise ratio, the false-positive probability and the result (positive below 0.001,
unsure to 0.05, else negative; for a negative the shortest event the curve would have shown). The
fit runs in the background. The wheel zooms the time axis about the pointer, a drag moves it, and
<b>Reset view</b> (Home) shows the whole curve.</p>
<p><b>Use these times</b> writes the fit into the record as one step of Undo: D and R to the
file's 0.01&nbsp;s, <tt>sigmaD</tt> and <tt>sigmaR</tt> (the fit's 1&sigma; with the rounding to
0.01&nbsp;s added, rounded up to 0.001&nbsp;s) and <tt>result</tt>; for a negative it clears the
times and their 1&sigma; and writes <tt>detectable</tt>. The line <b>Into the record</b> shows
what it will write.</p>
<p>Every light curve the list names is fitted in the background after Open and after each
change. A record whose typed times differ from its light curve's by more than 3&sigma; (the
fit's 1&sigma; with the file's rounding), or that has times where the curve shows no event or
none where it shows one, is tinted red in the list; resting the pointer on a line, or on its
chord in the plot, tells how far each time lies from the fit in &sigma;. A record whose times
are what Use these times writes for the fit says "Times from the light curve's fit".</p>

<h3>The file</h3>
<p><b>File, New</b> (Ctrl+N) starts an empty event; <b>Open</b> (Ctrl+O) reads an observation
file; <b>Save</b> (Ctrl+S) writes the event and the list back to it, and <b>Save As</b>
(Ctrl+Shift+S) asks for a new name. These four keys work in the plot window too, whose File menu
offers them; Exit's "Yes" saves to the file named, and asks for a name only when there is none. The file is plain text: the event on
the first line, then one line per observer. Files in UTF-8 and in the older Windows-1252 code
page are both read, and each is saved back in its own encoding. Open first starts in the
<tt>asteroid</tt> folder of the data root, where example files are kept; Save As and every export
start in the folder of your file (never among the examples, else in your home folder), and each
export then remembers the folder it last wrote to.</p>
<p><b>File, Import reports&hellip;</b> reads observers' report forms (several files at once, or
every report of a folder with <b>Import report folder&hellip;</b>), and <b>Import table&hellip;</b>
a CSV table of records; <b>Export table&hellip;</b> writes the list as such a table. An import
first reads everything and lists what it will add and every problem by file and line; you then
add all, add those without problems, or cancel. An empty date, star or asteroid of the event is
taken from the reports. A report's light curve (a <tt>.csv</tt> file of the report's name beside
it, or the file a <tt>#LightCurve:</tt> line of the report names) becomes the record's
<tt>lightcurve=</tt>.</p>
<p>Tessarc asks before unsaved changes would be lost: when you open another file and when you
leave with <b>Exit</b>.</p>

<h3>Editing and undo</h3>
<p>Click a line of the list, or move to it with the arrow keys, to load it into the observer
boxes. The header above the list names its columns: record number, observer, longitude,
latitude, altitude, disappearance (D) and reappearance (R). <b>Delete</b> on a selected line asks
as the Delete button does; <b>Enter</b> on a button presses it.</p>
<p><b>Edit, Undo</b> (Ctrl+Z) and <b>Redo</b> (Ctrl+Shift+Z) take back and repeat every change of
the event and the list: typing in an event box (one step per visit of the box), Add, Replace,
Delete, Re-Number, the sorts and imports. The menu names the step, e.g. "Undo Delete record 7".
While a box holds typing of its own, Ctrl+Z first undoes in the box. A <tt>*</tt> in the title
tells that there are changes not yet saved; undoing back to the saved state takes it away.</p>
<p><b>File, Open Recent</b> lists the last eight files; the file chooser starts in the folder you
used last. A name typed without an extension in Save As gets <tt>.OBS</tt>.</p>

<h3>The plot window</h3>
<p><b>Plot</b> opens the plot window once the list holds observations and the parallax is above 0.
When the plot window comes back to the front after a change it reduces the event again, and
while it is shown it follows every change of the event and the list, so you can correct a record
and look again.
Its Exit only hides it; its options, slider and ellipse stay for the next Plot.</p>
<p>The plot shows the fundamental plane, the plane through the Earth's centre perpendicular to
the direction of the star, in kilometres. Each observer's chord runs from the disappearance
(one colour) to the reappearance (another), with the record number at its ends; the star paths
extend each chord a minute either way (<b>Show paths as Inverse</b> draws them outside the chord
only). The plot is centred on the middle of the box that encloses every chord end: fundamental
plane <b>x grows to the left</b> on the drawing and <b>y grows downward</b>, at the same scale in
both directions. A chord end is the shadow relative to the observer (x east, y north), so the
drawing shows where the observers stood relative to the shadow as a map does: <b>map view: north
up, east right</b>, a northern observer's chord above a southern one's.</p>
<p>The five boxes place and shape the ellipse; each has a spin control, and the arrow keys,
Page Up and Page Down and the mouse wheel step it too:</p>
<ul>
<li><b>Center X</b> and <b>Center Y</b>: where the ellipse's centre lies, in km, measured from the
centre of the chord ends (the centre of the plot). A positive Center X moves the ellipse to the
right on the drawing (to the left in the sky view), a positive Center Y moves it up.</li>
<li><b>Major Axis</b> and <b>Minor Axis</b>: the full lengths of the two axes, km.</li>
<li><b>Orientation</b>: the angle of the major axis in degrees, measured from the vertical of the
drawing; a positive angle turns the axis counter-clockwise (clockwise in the sky view). The fit's
position angle <b>PA</b> is measured from north through east, the other way round: for the same
axis, orientation = &minus;PA modulo 180.</li>
</ul>
<p>The title in the corner gives the asteroid, the date and the axes of the ellipse. The slider
zooms from half to twice the size; the label under it gives the scale.</p>
<p>Where the ellipse is fitted to the chords, the fit reports the centre, the two axes and the
orientation of the best ellipse with the 1-sigma uncertainty of each, how well the ellipse fits
(its chi-square), and each chord end's residual: how far the end lies from the ellipse, in km
and in seconds of time along the observer's track, together with any clock corrections it
worked out. In the fit panel, <b>Limb allowance (km)</b> adds an uncertainty for the roughness of
the limb to every end (kept in the file's first line; empty for none), and <b>Clock:</b> sets the
clock of the record selected in the observer list: <b>fixed</b>, <b>free</b> (the fit works out
its offset) or a number of seconds, the 1-sigma of the offset it may take. Enter takes an entry;
each is one step of Undo, and a fit made follows it. The fit runs beside the window, which stays
usable: the ellipse is shown as soon as it is found, with "intervals…" until its intervals are
worked out.</p>
<p>The residuals are taken along each record's track by default, the direction in which a timing
error moves an end; <b>Fit, Radial residuals</b> takes them from the centre, as most published
fits do, but its uncertainties are then conservative (too wide), since it weighs a timing error
as if it lay along the radius. Each uncertainty is given from the stated accuracies and, where the
chords scatter more than those allow (chi-square per degree of freedom above 1), scaled up by the
square root of that ratio, the scaled one first; a chi-square improbable for its degrees of
freedom draws a warning. Without any timing accuracy the scatter of the ends sets the
uncertainties. A value the chords do not fix (its interval open, or reaching a major axis of 5
times the chords' span or an axis ratio below 0.3) is shown as not determined, without a
&plusmn;. The residuals table lists greyed the ends of records left out of the fit, against its
ellipse, and <b>Apply clock corrections</b> applies a fit once, refitting first when the
observations changed since.</p>
<p>While the boxes hold the fitted ellipse, the plot marks on every miss's track the point where
it passes closest to the ellipse, joined by a short line to the nearest point of the ellipse; a
miss that the ellipse still cuts is drawn thicker, in magenta when in colour, and one in conflict
with the chords in orange. A miss says the star was seen all through its observing interval; with
an exposure an occultation shorter than one exposure could have gone unseen, so the fit only
counts the length of its track inside the ellipse beyond exposure &times; speed (0.1 km without
an exposure) against it, and the panel says by how many km a miss is violated. A miss whose
leaving out would lower the chi-square by more than 4 is in conflict with the chords: the panel
then gives the fit without it as well. Before the fit settles on an ellipse it tries the shapes
the chords allow (every 10&deg; of orientation, axis ratios from 0.3 to 1) and refines the best;
where two different ellipses fit equally well, with a rise of the chi-square between them, both
are given. <b>Fit, Show
&plusmn;1&sigma; envelope</b> adds two thin dashed curves inside and outside the ellipse: how far
its edge may lie either way at 1 sigma. Editing a box takes both away, since the ellipse drawn is
then no longer the fit's.</p>
<p>The menus switch the markers, the record numbers, the star paths and the ellipse on and off,
choose colour or black and white for the screen and the printer, and <b>Copy</b> (Ctrl+C),
<b>Print&hellip;</b> (Ctrl+P: the printer dialog, for the printer, copies, pages and orientation;
<b>Print to default printer</b> goes straight there; while a fit stands, the page carries its
figures and residuals under the plot unless <b>Print the fit's figures</b> is unchecked) or <b>Save</b> (as a bitmap under the name you
type) the plot; <b>Copy Observer List</b> (Ctrl+Shift+C) puts the observers on the clipboard in the
list's order, each with its record's number, name, longitude, latitude, altitude and times, in
columns under a header (the list itself shows only the first 20 characters of each).
The status line tells of anything the reduction could not use. Its <b>File, Export plot&hellip;</b> (Ctrl+E)
writes the plot as PNG, SVG, PDF or BMP, and <b>Export results&hellip;</b> the observers and their
chord ends as JSON or as a plain text report to paste into an e-mail. The extension you type
chooses the format (<tt>.svg</tt> is written as SVG whichever filter is shown); a name without
one gets the filter's, and so does an unknown one, which you are told.</p>
<p>A fit also gives the body's astrometry in the fit panel and the results: at the mean time of
the positive chords, its geocentric offset from the star on ICRF axes with its 1&sigma;, and the
offset from the prediction when the header has one. <b>Edit, Astrometry&hellip;</b> in the
recording window sets the star's catalogue (as ADES names it, for example Gaia3), its 1&sigma;
and epoch, and the prediction. <b>File, Export astrometry (ADES)&hellip;</b> in the plot window
writes the ADES record (XML or PSV); the first time it asks who submits the record, who measured
it and with what telescope, and remembers that.</p>
<p><b>View, Path map&hellip;</b> shows the observers on a map of longitude and latitude, each dot
coloured by its result and labelled with its record number, and, once a fit stands, the shadow's
path from the fitted profile: the centre line (red), the two limits (blue) and their 1&sigma;
limits (dashed), over the shorelines when the gmt-gshhg-low package is installed. A ground point
is inside the limits when its track relative to the shadow crosses
the fitted profile; a 1&sigma; limit is its limit moved out or in by the 1&sigma; of its distance
across the motion, from the fit's covariance. The wheel zooms, a drag pans, Home fits the map
again, and resting the pointer on an observer shows its record as in the plot.
<b>File, Export path&hellip;</b> writes the path and the observers as GeoJSON or KML, by the
extension you type.</p>

<p>A record with an observing interval is drawn with its track: a miss dashed with its number at
the start, an unsure record dotted, a positive record thin and dotted outside its chord. An end
with an accuracy gets an error bar, and a record not used in the fit is drawn dimmed; the menu
switches tracks and error bars off.</p>
<p>The mouse wheel zooms about the pointer and a drag moves the plot; <b>Reset view</b> (Home) goes
back to the drawing as it first appears, and <b>Fit view to the used chords</b> centres and zooms on
the records used in a fit, leaving out those marked not to be used, so that one bad chord no
longer decides the picture. Print, Copy and Save draw the view you see. Resting the pointer on a
chord or an end shows its record, its times and, for each end, how far it lies from the ellipse
(km, and seconds at the star's speed) with its accuracy; a click selects the record in both
windows.</p>
<p>The <b>View</b> menu switches the scale bar, the north and east arrows, the visible end markers
(at least 3 pixels in radius) and the numbers placed apart (moved aside with a line to their end,
or left out where there is no room; the status line counts them, and zooming in brings them
back). The arrows point where north and east lie on the drawing, and follow the zoom, the pan and
the mirror. <b>As seen on the sky (east left)</b> mirrors the plot left to right, ellipse, marks,
Print, Copy and Save included: <b>sky view: north up, east left</b>, as the star's path relative to
the body is seen from the Earth and as published profiles are drawn; the title then says
so. The status line names the view shown. In both views north is up, and position angles are
measured from north through east.</p>
<p>Press <b>Escape</b> to close this guide.</p>
)")
        .arg(QLatin1String(common::Version))
        .replace(QStringLiteral("<!--detail controls-->"), DetailControls::HelpList());
}
