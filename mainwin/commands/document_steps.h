// Steps that the document commands share (new, switch, open, default options): the trace layer,
// the show-hidden mode, the status panels of a document and its view extent, and a new record
// appended to the list of open documents.
#pragma once

#include <QSize>
#include <QString>

class TForm1;
struct Documento_zema;

// Traces are never carried from one document to another: the layer is emptied.
void clearTraceLayer();
// Hidden elements are no longer shown.
void clearShowHiddenMode(TForm1& f);
// Status panels 0 and 1: "REC"/"POL" and "RAD"/"DEG"/"GRA" of the document.
void showDocumentStatus(TForm1& f, const Documento_zema& d);
// The view's right and bottom edges for a screen of that size at the present scale.
void fitViewToScreen(Documento_zema& d, QSize screen);
// A new record at the end of `documentList`, made current, listed under `name` in the Documento
// menu and CB_doc, and given its view and default options. Null at the limit of documents.
Documento_zema* appendDocument(TForm1& f, const QString& name);
// The document is listed under `name` in the Documento menu and CB_doc.
void renameDocument(TForm1& f, const Documento_zema* doc, const QString& name);
// Removes a document from the list, menu and combo box and frees it, asking nothing.
void discardDocument(TForm1& f, Documento_zema* doc);
