// Saving a user name and password for a domain through the Credential Management API, or, in a
// browser without it (Safari, Firefox), by submitting the login form that holds them, which is
// when those browsers offer to save. The page may save credentials for its own host or for a
// domain that the host belongs to; any other domain is refused before the browser is asked (a
// public suffix is refused before that, by the toolkit, as CookieSuffixProbe tells it). Error
// texts never carry the password.
var NkbWeb = typeof NkbWeb !== 'undefined' ? NkbWeb : {};

NkbWeb.CredentialSaver = class {
  // Whether `host` is `domain` or lies under it ("www.example.com" under "example.com"). Both
  // are compared without case and without a trailing dot. An IP address has no parent domains:
  // "0.0.1" is no domain that "127.0.0.1" belongs to.
  static domainCovers(domain, host) {
    const wanted = NkbWeb.CredentialSaver.normalise(domain);
    const own = NkbWeb.CredentialSaver.normalise(host);
    if (!wanted || !own) return false;
    if (own === wanted) return true;
    return !NkbWeb.CredentialSaver.isAddress(own) && own.endsWith('.' + wanted);
  }

  static normalise(name) { return String(name).trim().toLowerCase().replace(/\.$/, ''); }

  // An IPv4 address, or an IPv6 one (which a URL's host writes in brackets).
  static isAddress(host) { return /^\d+(\.\d+){3}$/.test(host) || host.includes(':'); }

  // `submitLoginForm()` submits the form of the login inputs, which show the user name and
  // password being saved; none: such a browser cannot save.
  constructor(win, submitLoginForm) {
    this.win = win;
    this.submitLoginForm = submitLoginForm || null;
  }

  // Resolves to null when the browser stored the credential, or to an error text.
  async store(domain, account, password) {
    const host = this.win.location.hostname;
    if (!NkbWeb.CredentialSaver.domainCovers(domain, host)) {
      const refusal = `the domain "${domain}" is neither this page's host "${host}"`;
      return refusal + ' nor a parent domain of it';
    }
    const credentials = this.win.navigator.credentials;
    if (typeof this.win.PasswordCredential !== 'function' || !credentials) {
      if (!this.submitLoginForm) {
        return 'this browser cannot store passwords (no Credential Management API)';
      }
      this.submitLoginForm();
      return null;
    }
    try {
      const credential = new this.win.PasswordCredential({id: account, password, name: account});
      await credentials.store(credential);
      return null;
    } catch (error) {
      return `the browser refused to store the credential: ${error && error.name || 'error'}`;
    }
  }
};
