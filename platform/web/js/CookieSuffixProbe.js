// Whether a domain is a public suffix, as this page's browser tells it: a page has no
// public-suffix list, but every browser refuses a cookie whose Domain attribute is a public
// suffix (the rule that keeps one site from setting cookies for all of "co.uk"). So a short-lived
// cookie is set for the domain and read back; it is removed at once.
var NkbWeb = typeof NkbWeb !== 'undefined' ? NkbWeb : {};

NkbWeb.CookieSuffixProbe = {
  // The answers, as the C++ side numbers them (CookieSuffixAnswer in PageFunctions.h).
  notASuffix: 0,
  publicSuffix: 1,
  noCookies: 2,

  // What the browser says of `domain` for the page in `win`:
  // - a domain that is neither the page's host nor a parent domain of it is no question for
  //   cookies (the browser refuses them all); CredentialSaver refuses it when asked to store, so
  //   it is not called a public suffix here;
  // - a host that is an IP address has no parent domains, and no address is a public suffix;
  // - the page's host itself reads as no public suffix even when it is one ("github.io" opened
  //   as a page): the browser then keeps the cookie for the host alone, which the probe cannot
  //   tell from a domain cookie;
  // - where the page keeps no cookies at all (blocked by the user, or in a frame of another site,
  //   or document.cookie throws in a sandboxed frame), the browser cannot tell, which is its own
  //   answer: never read as "not a suffix".
  answer(win, domain) {
    const Saver = NkbWeb.CredentialSaver;
    const host = Saver.normalise(win.location.hostname);
    if (!Saver.domainCovers(domain, host) || Saver.isAddress(host)) return this.notASuffix;
    // The host's own spelling of the domain: it covers the host, so it holds nothing but a
    // host's characters, and cannot add attributes to the cookie.
    const wanted = host.slice(host.length - Saver.normalise(domain).length);
    const name =
        'nkb-suffix-probe-' + Date.now().toString(36) + '-' + Math.random().toString(36).slice(2);
    try {
      if (this.keeps(win.document, name, '; Domain=' + wanted)) return this.notASuffix;
      // Refused: a public suffix, if the page keeps a cookie for its host alone.
      return this.keeps(win.document, name, '') ? this.publicSuffix : this.noCookies;
    } catch (error) {
      return this.noCookies;
    }
  },

  // Whether the browser keeps cookie `name` with the attributes `scope` (a Domain, or none for
  // the host alone); it is removed at once either way.
  keeps(doc, name, scope) {
    const attributes = scope + '; Path=/; SameSite=Strict';
    doc.cookie = name + '=1' + attributes;
    const kept = doc.cookie.split(';').some((cookie) => cookie.trim() === name + '=1');
    doc.cookie = name + '=' + attributes + '; Max-Age=0';
    return kept;
  },
};
