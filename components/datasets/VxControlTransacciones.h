#pragma once

#include <QString>

// The transaction settings the database dataset and the dBase table share, set by the window
// or data module that holds them.
struct TvxControlTransacciones {
    QString TextoAvisoCommit;            // asked before an automatic commit when AvisoCommit
    bool AvisoCommit = false;            // ask before the commits on post and on scroll
    bool CommitOnScroll = false;         // commit pending changes before moving
    QString TextoAvisoRollback;          // asked by Rollback(true); empty: no question
    bool ControlTransacciones = false;   // master switch of every automatic commit
    bool CommitOnDelete = false;         // commit after each deletion
    bool CommitOnPost = false;           // commit after each post, and before each edit
    bool ControlAuditoria = false;       // fill the audit columns before each post
    int IdUsuarioActivo = -1;            // user written into the audit columns
};
