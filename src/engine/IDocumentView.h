#pragma once
// What a document asks of the views that show it.

class IDocumentView {
public:
    virtual ~IDocumentView() = default;

    // The document has been (re)initialised: rebuild everything shown from it.
    virtual void OnInitialUpdate() = 0;
};
