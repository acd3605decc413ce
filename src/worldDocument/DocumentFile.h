#pragma once

#include <QString>

#include <utility>

// Where an open world's document lives on disk, as far as the application knows.
struct DocumentFile {
    static DocumentFile at(QString path)
    {
        DocumentFile file;
        file.path = std::move(path);
        return file;
    }
    static DocumentFile untitled(QString name)
    {
        DocumentFile file;
        file.untitledName = std::move(name);
        return file;
    }

    // Absolute; empty while the document has never been saved.
    QString path;
    // The name of a document without a file ("Untitled 2").
    QString untitledName;
    // A file of the older type: it is saved only as a new ".world" file.
    bool legacy = false;
    // A duplicate holds what no file holds yet.
    bool unsavedCopy = false;
    QString saveError;
};
