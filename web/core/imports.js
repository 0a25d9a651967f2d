// What the core imports from the page's loader (loader.js), and the rule
// table from its runner: named here so that the build knows them, and fails
// on any other symbol the core would have to import.
mergeInto(LibraryManager.library, {
    number: function () {},
    exponential: function () {},
    scored: function () {},
    close: function () {},
    line: function () {},
});
